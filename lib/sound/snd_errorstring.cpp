#include "snd_api.h"

namespace {

const char* const kTexts[SND_ERR_COUNT] = {
    "No error",
    "The sound system is not initialised (FSOUND_Init has not succeeded)",
    "No sound device could be opened: no sound card, or SDL_AUDIODRIVER names no working driver",
    "Invalid argument (a null or closed stream, a bad channel, rate, offset or length)",
    "Unsupported open mode: streams are played from bytes in memory only (FSOUND_LOADMEMORY)",
    "Unknown stream format: the bytes are neither Ogg Vorbis, MP3 nor PCM WAV",
    "The stream is damaged or truncated and cannot be decoded",
    "The stream's content is not supported (mono or stereo, 1 kHz to 384 kHz, PCM or float samples)",
    "The stream holds no sound",
    "No free channel to play the stream on",
    "The sample-rate converter could not be set up",
    "Out of memory",
    "The stream is not open (closed already, or closed by FSOUND_Close)",
    "The stream is a damaged or truncated Ogg Vorbis stream and cannot be decoded",
    "The stream is a damaged or truncated MP3 stream and cannot be decoded",
    "The stream is a damaged or truncated WAV stream and cannot be decoded",
};

} // namespace

// Accepts any integer; the strings are static, so callers never free them.
const char* FMOD_ErrorString(int errorCode) {
    if (errorCode < 0 || errorCode >= SND_ERR_COUNT)
        return "Unknown error code";
    return kTexts[errorCode];
}
