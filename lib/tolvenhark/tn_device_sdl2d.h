#ifndef TN_DEVICE_SDL2D_H
#define TN_DEVICE_SDL2D_H

#include "tn_device_sdl.h"

namespace Tolvenhark {

// A plain software surface. It draws nothing of its own (no HUDs, no loading
// bar, no screenshots) and has no texture manager, so the effects cannot run on it.
class DeviceSDL2D : public DeviceSDL {
public:
    struct Backbuffer {
        int width = 0;
        int height = 0;
        void* pixels = nullptr;
    };

    DeviceSDL2D();
    ~DeviceSDL2D() override;

    // Throws a plain std::exception when SDL's video or the video mode fails.
    void open(const std::string& caption, int width, int height, bool fullscreen) override;
    bool isFullscreen() const override { return mFullscreen; }
    void beginFrame() override;
    void endFrame() override;
    void displayHUD(HUD&) override {}
    void displayMiniHUD(MiniHUD&) override {}
    void displayLoadingBar(float) override {}

    const Backbuffer& getBackbuffer();

private:
    Backbuffer mBackbuffer;
    SDL_Surface* mScreen; // owned by SDL
};

} // namespace Tolvenhark

#endif
