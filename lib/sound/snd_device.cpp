#include "snd_device.h"

#include "snd_api.h"
#include "snd_exception.h"
#include "snd_mixer.h"

#include <SDL/SDL.h>

namespace Sound {

namespace {
// 1024 frames: about 23 ms at 44.1 kHz, short enough for the clock the runner
// reads, long enough not to starve a loaded machine.
const Uint16 kDeviceFrames = 1024;
} // namespace

Device::~Device() {
    close();
}

void Device::open(int mixRate, Mixer* mixer) {
    if (mOpen)
        return;
    mStartedSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            throw Exception(SND_ERR_NO_DEVICE, "SDL audio: %s", SDL_GetError());
        mStartedSubsystem = true;
    }
    SDL_AudioSpec wanted;
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.silence = 0;
    wanted.samples = kDeviceFrames;
    wanted.padding = 0;
    wanted.size = 0;
    wanted.callback = &Device::callback;
    wanted.userdata = this;
    mMixer = mixer;
    // No obtained format: SDL converts to the hardware's format for us.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        const Exception error(SND_ERR_NO_DEVICE, "SDL audio device: %s", SDL_GetError());
        if (mStartedSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mStartedSubsystem = false;
        mMixer = nullptr;
        throw error;
    }
    mOpen = true;
    SDL_PauseAudio(0);
}

void Device::close() {
    if (!mOpen)
        return;
    mOpen = false;
    // SDL may have been shut down under us (SDL_Quit closes audio too).
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        SDL_CloseAudio();
        if (mStartedSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mStartedSubsystem = false;
    mMixer = nullptr;
}

void Device::setPaused(bool paused) {
    if (mOpen && SDL_WasInit(SDL_INIT_AUDIO) != 0)
        SDL_PauseAudio(paused ? 1 : 0);
}

void Device::lock() {
    if (mOpen && SDL_WasInit(SDL_INIT_AUDIO) != 0)
        SDL_LockAudio();
}

void Device::unlock() {
    if (mOpen && SDL_WasInit(SDL_INIT_AUDIO) != 0)
        SDL_UnlockAudio();
}

void Device::callback(void* self, unsigned char* stream, int bytes) {
    Device* device = static_cast<Device*>(self);
    device->mMixer->mix(reinterpret_cast<short*>(stream), bytes / 4);
}

} // namespace Sound
