/*
 * Turns the C-style sound calls into work on one Sound::System, held in gSystem from a successful
 * FSOUND_Init until FSOUND_Close. Calls that take a stream handle first go through openStream,
 * which refuses handles the system does not know. Playing, stopping, seeking and reading the time
 * then hold the device lock, because SDL's callback mixes the same streams on another thread.
 * Results are kept in gLastError and gLastDetail for the caller to fetch, and library exceptions
 * caught while initialising or opening a stream become error codes here.
 */
#include "snd_api.h"

#include "snd_decoder.h"
#include "snd_exception.h"
#include "snd_stream.h"
#include "snd_system.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

Sound::System* gSystem = nullptr;
int gLastError = SND_ERR_NONE;
char gLastDetail[512] = "";

void succeed() {
    gLastError = SND_ERR_NONE;
    gLastDetail[0] = '\0';
}

void fail(int code, const char* detail) {
    gLastError = code;
    // The text is copied because an exception's own buffer is gone once its handler ends. An
    // exception message can hold 2047 characters; what exceeds 511 is cut off here.
    std::snprintf(gLastDetail, sizeof(gLastDetail), "%s", detail != nullptr ? detail : "");
}

// The stream, when it is one this system has open; else records why not.
Sound::Stream* openStream(FSOUND_STREAM* stream) {
    if (gSystem == nullptr) {
        fail(SND_ERR_NOT_INITIALISED, "");
        return nullptr;
    }
    if (stream == nullptr) {
        fail(SND_ERR_INVALID_PARAM, "null stream");
        return nullptr;
    }
    // A non-null handle may have been closed already, so it has to be looked up before a caller
    // uses it.
    if (!gSystem->knows(stream)) {
        fail(SND_ERR_UNKNOWN_STREAM, "");
        return nullptr;
    }
    return stream;
}

const float kVersion = 3.73f;

} // namespace

float FSOUND_GetVersion() {
    return kVersion;
}

bool FSOUND_Init(int mixRate, int maxChannels, unsigned int /*flags*/) {
    // The new rate and channel count are ignored here; changing them takes an FSOUND_Close first.
    if (gSystem != nullptr) {
        succeed();
        return true;
    }
    if (mixRate < 8000 || mixRate > 192000 || maxChannels < 1 || maxChannels > 1024) {
        fail(SND_ERR_INVALID_PARAM, "mix rate or channel count out of range");
        return false;
    }
    // Declared outside the try so that the handlers can delete it. It is still null if the
    // constructor threw, which delete accepts.
    Sound::System* system = nullptr;
    try {
        system = new Sound::System(mixRate, maxChannels);
        system->openDevice();
    } catch (const Sound::Exception& e) {
        delete system;
        fail(e.getCode(), e.what());
        return false;
    } catch (const std::bad_alloc&) {
        delete system;
        fail(SND_ERR_OUT_OF_MEMORY, "");
        return false;
    }
    // Published only once the device is open, so a failed start leaves gSystem null and a later
    // FSOUND_Init can try again.
    gSystem = system;
    succeed();
    return true;
}

void FSOUND_Close() {
    // Deleting null does nothing, so closing twice is harmless. The last error stays as it was.
    delete gSystem;
    gSystem = nullptr;
}

int FSOUND_GetError() {
    return gLastError;
}

FSOUND_STREAM* FSOUND_Stream_Open(const void* data, unsigned int mode, int offset, int length) {
    if (gSystem == nullptr) {
        fail(SND_ERR_NOT_INITIALISED, "");
        return nullptr;
    }
    if ((mode & FSOUND_LOADMEMORY) == 0) {
        fail(SND_ERR_UNSUPPORTED_MODE, "");
        return nullptr;
    }
    if (data == nullptr || offset < 0 || length <= 0) {
        fail(SND_ERR_INVALID_PARAM, "null data, negative offset or no length");
        return nullptr;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data) + offset;
    std::unique_ptr<Sound::Stream> stream;
    try {
        std::unique_ptr<Sound::Decoder> decoder(
            Sound::openDecoder(bytes, length, (mode & FSOUND_MPEGACCURATE) != 0));
        // The unique_ptr owns the decoder until the constructor has returned, so a Stream
        // constructor that throws must not have deleted it.
        stream.reset(new Sound::Stream(decoder.get(), gSystem->getMixRate())); // takes the decoder
        decoder.release();
        // The local pointer still owns the stream here and frees it if adopt throws; it lets go
        // only on return.
        gSystem->adopt(stream.get());
    } catch (const Sound::Exception& e) {
        fail(e.getCode(), e.what());
        return nullptr;
    } catch (const std::bad_alloc&) {
        fail(SND_ERR_OUT_OF_MEMORY, "");
        return nullptr;
    }
    succeed();
    return stream.release();
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    Sound::Stream* s = openStream(stream);
    if (s == nullptr)
        return -1;
    // The lock covers just the mixer call, leaving the error handling outside. The mixer answers
    // -1 both for no free channel and for a bad number, so the requested channel decides which
    // code is recorded.
    int played;
    {
        Sound::DeviceLock lock(gSystem->getDevice());
        played = gSystem->getMixer().play(channel, s);
    }
    if (played < 0) {
        fail(channel == FSOUND_FREE ? SND_ERR_NO_CHANNEL : SND_ERR_INVALID_PARAM, "");
        return -1;
    }
    succeed();
    return played;
}

bool FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
    Sound::Stream* s = openStream(stream);
    if (s == nullptr)
        return false;
    Sound::DeviceLock lock(gSystem->getDevice());
    gSystem->getMixer().stop(s);
    succeed();
    return true;
}

bool FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms) {
    Sound::Stream* s = openStream(stream);
    if (s == nullptr)
        return false;
    Sound::DeviceLock lock(gSystem->getDevice());
    s->setTimeMs(ms);
    succeed();
    return true;
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* stream) {
    Sound::Stream* s = openStream(stream);
    if (s == nullptr)
        return 0;
    // The position is read before the lock's destructor runs, so the callback cannot advance the
    // stream in between.
    Sound::DeviceLock lock(gSystem->getDevice());
    succeed();
    return s->getTimeMs();
}

bool FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    if (openStream(stream) == nullptr)
        return false;
    gSystem->close(stream);
    succeed();
    return true;
}

bool FSOUND_SetMute(int channel, bool mute) {
    if (gSystem == nullptr) {
        fail(SND_ERR_NOT_INITIALISED, "");
        return false;
    }
    if (channel != FSOUND_ALL) {
        fail(SND_ERR_INVALID_PARAM, "only FSOUND_ALL can be muted");
        return false;
    }
    Sound::DeviceLock lock(gSystem->getDevice());
    gSystem->getMixer().setMute(mute);
    succeed();
    return true;
}

namespace Sound {

const char* getLastErrorDetail() {
    return gLastDetail;
}

int getLengthMs(FSOUND_STREAM* stream) {
    Stream* s = openStream(stream);
    return s != nullptr ? s->getLengthMs() : 0;
}

bool pauseDevice(bool paused) {
    if (gSystem == nullptr)
        return false;
    gSystem->getDevice().setPaused(paused);
    return true;
}

bool mixFrames(short* out, int frames) {
    if (gSystem == nullptr || out == nullptr || frames < 0)
        return false;
    // Keeps this pass from overlapping one that SDL's own callback is running.
    DeviceLock lock(gSystem->getDevice());
    gSystem->getMixer().mix(out, frames);
    return true;
}

} // namespace Sound
