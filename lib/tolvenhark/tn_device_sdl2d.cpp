/*
 * Opens a window with a 32-bit software surface and lends its pixels out for direct drawing. After
 * open() has succeeded, a frame runs beginFrame(), getBackbuffer(), drawing, endFrame(). Each of
 * the three calls checks mOpen first, because mScreen keeps its old pointer after close().
 */
#include "tn_device_sdl2d.h"

#include <cstdio>
#include <exception>

namespace Tolvenhark {

DeviceSDL2D::DeviceSDL2D() : mScreen(nullptr) {}

DeviceSDL2D::~DeviceSDL2D() {}

void DeviceSDL2D::open(const std::string& caption, int width, int height, bool fullscreen) {
    if (mOpen)
        close(); // SDL frees the old surface
    mScreen = nullptr;
    mFullscreen = fullscreen;
    mWidth = width;
    mHeight = height;
    mCaption = caption;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("Video initialization failed: %s\n", SDL_GetError());
        throw std::exception();
    }
    Uint32 flags = SDL_DOUBLEBUF;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    mScreen = SDL_SetVideoMode(width, height, 32, flags);
    if (mScreen == nullptr) {
        std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
        throw std::exception();
    }
    SDL_WM_SetCaption(mCaption.c_str(), nullptr);
    SDL_ShowCursor(SDL_DISABLE);
    // Set last, so a throw above leaves the device closed.
    mOpen = true;
}

// A surface that needs locking has usable pixels only while locked, so fetch the backbuffer after
// this call.
void DeviceSDL2D::beginFrame() {
    if (mOpen && SDL_MUSTLOCK(mScreen))
        SDL_LockSurface(mScreen);
}

void DeviceSDL2D::endFrame() {
    // The surface belongs to SDL and is gone once the device is closed.
    if (!mOpen)
        return;
    // SDL cannot flip a locked surface.
    if (SDL_MUSTLOCK(mScreen))
        SDL_UnlockSurface(mScreen);
    SDL_Flip(mScreen);
}

const DeviceSDL2D::Backbuffer& DeviceSDL2D::getBackbuffer() {
    if (mOpen) {
        mBackbuffer.width = mScreen->w;
        mBackbuffer.height = mScreen->h;
        mBackbuffer.pixels = mScreen->pixels;
    } else {
        mBackbuffer = Backbuffer();
    }
    return mBackbuffer;
}

} // namespace Tolvenhark
