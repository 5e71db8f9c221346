// sound: the music player behind the runner's FSOUND_* calls. A stream is
// opened over bytes in memory (Ogg Vorbis, MP3 or PCM WAV), decoded as it
// plays on SDL 1.2's audio callback, converted to the mix rate when its own
// differs, and mixed into 16-bit stereo.
// Ownership: the library owns its streams from FSOUND_Stream_Open until
// FSOUND_Stream_Close (or FSOUND_Close); a stream only points at the caller's
// bytes, which must outlive it.
// Failure: calls return false, -1, null or 0 and leave a code whose text
// FMOD_ErrorString gives; they never throw out of the library. Damaged
// streams are refused at open or end early, never read out of bounds; a
// refusal names the format the first bytes show (a damaged Ogg Vorbis, MP3
// or WAV stream), and Sound::getLastErrorDetail says what is wrong with it.
// Threads: the device callback runs on SDL's audio thread; every call from the
// program takes SDL's audio lock.
// Depends on: SDL 1.2 audio, vorbisfile, mpg123, libsamplerate.
#ifndef SOUND_H
#define SOUND_H

#include "snd_api.h"

#endif
