#include "tn_device_sdl.h"

namespace Tolvenhark {

DeviceSDL::DeviceSDL()
    : mWidth(0), mHeight(0), mFullscreen(false), mOpen(false), mAlt(false), mShift(false), mCtrl(false) {}

DeviceSDL::~DeviceSDL() {
    DeviceSDL::close();
}

void DeviceSDL::updateEvents(Events& events) {
    // Only take an event off SDL's queue when there is room for it: whatever
    // the list cannot hold must still be there for the next poll.
    SDL_Event event;
    while (events.hasInputRoom() && SDL_PollEvent(&event)) {
        if (translateEvent(event, events))
            break;
    }
}

bool DeviceSDL::translateEvent(const SDL_Event& event, Events& events) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDLMod mod = event.key.keysym.mod;
        mCtrl = (mod & KMOD_CTRL) != 0;
        mShift = (mod & KMOD_SHIFT) != 0;
        mAlt = (mod & KMOD_ALT) != 0;
        events.append(Events::keyEntry(event.type == SDL_KEYDOWN, event.key.keysym.sym,
                                       event.key.keysym.scancode, mCtrl, mAlt, mShift));
        return false;
    }
    case SDL_QUIT:
        events.append(Events::quitEntry());
        return true;
    default:
        return false;
    }
}

void DeviceSDL::setFullscreen(bool) {}

void DeviceSDL::close() {
    SDL_Quit();
    mOpen = false;
}

void DeviceSDL::getScreenShotRGB24(unsigned char*) const {}

void DeviceSDL::getScreenShot(AM::Image&) const {}

} // namespace Tolvenhark
