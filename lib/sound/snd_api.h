#ifndef SND_API_H
#define SND_API_H

// The music calls the runner makes, under the names it uses. Positions are
// in milliseconds; functions that report success return true, and on failure
// leave a code for FSOUND_GetError.

namespace Sound {
class Stream;
}

typedef Sound::Stream FSOUND_STREAM;

// Channel selectors.
enum {
    FSOUND_FREE = -1, // play on any free channel
    FSOUND_ALL = -3,  // every channel (for FSOUND_SetMute)
};

// FSOUND_Init flags. Playback never depends on window focus here, so the one
// flag is accepted and changes nothing.
enum {
    FSOUND_INIT_GLOBALFOCUS = 0x0002,
};

// FSOUND_Stream_Open modes.
enum {
    FSOUND_LOADMEMORY = 0x08000,   // the first argument is the stream's bytes, not a file name
    FSOUND_MPEGACCURATE = 0x20000, // scan MP3 streams whole for exact length and seeking
};

// Error codes of FSOUND_GetError; FMOD_ErrorString gives their texts.
enum SoundErrorCode {
    SND_ERR_NONE = 0,
    SND_ERR_NOT_INITIALISED,
    SND_ERR_NO_DEVICE,
    SND_ERR_INVALID_PARAM,
    SND_ERR_UNSUPPORTED_MODE,
    SND_ERR_UNKNOWN_FORMAT,
    SND_ERR_CORRUPT_STREAM,
    SND_ERR_UNSUPPORTED_CONTENT,
    SND_ERR_EMPTY_STREAM,
    SND_ERR_NO_CHANNEL,
    SND_ERR_RESAMPLER,
    SND_ERR_OUT_OF_MEMORY,
    SND_ERR_UNKNOWN_STREAM,
    // The first bytes show the format, but what follows cannot be decoded.
    SND_ERR_DAMAGED_OGG,
    SND_ERR_DAMAGED_MP3,
    SND_ERR_DAMAGED_WAV,
    SND_ERR_COUNT
};

float FSOUND_GetVersion();

// Opens the sound device: mixRate Hz, 16-bit stereo, up to maxChannels streams
// at once. A second call while open keeps the open device and succeeds.
bool FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);

// Stops every stream, closes them all and closes the device. Safe when not
// initialised and after SDL has been shut down.
void FSOUND_Close();

int FSOUND_GetError();
const char* FMOD_ErrorString(int errorCode);

// With FSOUND_LOADMEMORY: opens the length bytes at data + offset, which the
// caller keeps alive and unchanged until FSOUND_Stream_Close. The stream does
// not start; null and an error code when the bytes are no stream it plays
// (Ogg Vorbis, MP3, PCM WAV).
FSOUND_STREAM* FSOUND_Stream_Open(const void* data, unsigned int mode, int offset, int length);

// Starts or resumes the stream from its position; returns the channel it plays
// on, or -1.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);

// Stops the stream and keeps its position.
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream);

// Moves to ms, clamped to [0, length]. Playing or not, the next samples the
// stream delivers are those at that time.
bool FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms);

// The position reached: what SetTime set, advanced by the samples handed to
// the device since; the length once the stream has run to its end.
int FSOUND_Stream_GetTime(FSOUND_STREAM* stream);

bool FSOUND_Stream_Close(FSOUND_STREAM* stream);

// Mutes or unmutes all output (channel FSOUND_ALL). Streams keep their time.
bool FSOUND_SetMute(int channel, bool mute);

namespace Sound {

// What went wrong at the last failure, in more detail than the code's text
// (for example which chunk of a WAV file is short), worded to follow that text.
// Empty after success.
const char* getLastErrorDetail();

// The stream's length in milliseconds; 0 for a null or closed stream.
int getLengthMs(FSOUND_STREAM* stream);

// For tests that play the part of the device: stops (or restarts) SDL pulling
// sound, and runs one pass of what the device callback does, into frames
// stereo 16-bit frames. False when not initialised.
bool pauseDevice(bool paused);
bool mixFrames(short* out, int frames);

} // namespace Sound

#endif
