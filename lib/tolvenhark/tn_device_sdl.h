#ifndef TN_DEVICE_SDL_H
#define TN_DEVICE_SDL_H

#include "tn_events.h"

#include <SDL/SDL.h>

#include <string>

namespace AM {
class Image;
}

namespace Tolvenhark {

class HUD;
class MiniHUD;

// The runner's window onto SDL 1.2: opens the window, turns SDL's input into the
// runner's event list, brackets every frame and shows it. One device exists at a
// time; closing it shuts SDL down.
class DeviceSDL {
public:
    // The widest and tallest window either device opens. SDL keeps a surface's
    // pitch in 16 bits, which holds 16383 pixels of 4 bytes (the GL window gets a
    // surface too); past 16384 rows llvmpipe's viewport no longer covers the
    // window, and X11 fails outright past 65535. One bound serves both sides.
    static constexpr int kLargestSide = 16383;

    DeviceSDL();
    // Closes the device; never throws.
    virtual ~DeviceSDL();

    DeviceSDL(const DeviceSDL&) = delete;
    DeviceSDL& operator=(const DeviceSDL&) = delete;

    // Appends the pending key and quit events to the list, as far as its input
    // room goes; what does not fit stays queued for the next poll. A quit ends
    // the poll, so the events behind it come with the next one.
    virtual void updateEvents(Events& events);
    // Throws when the window cannot be opened.
    virtual void open(const std::string& caption, int width, int height, bool fullscreen) = 0;
    virtual void setFullscreen(bool fullscreen);
    virtual bool isFullscreen() const { return false; }
    virtual void close();
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual void displayHUD(HUD& pHUD) = 0;
    virtual void displayMiniHUD(MiniHUD& pHUD) = 0;
    virtual void displayLoadingBar(float pDelta) = 0;
    virtual void getScreenShotRGB24(unsigned char* buffer) const;
    virtual void getScreenShot(AM::Image& image) const;
    virtual int getWidth() const { return mWidth; }
    virtual int getHeight() const { return mHeight; }
    // Asks that the next endFrame() keep the frame it shows, read before the
    // buffers are swapped, for the next getScreenShot(). Devices that read
    // nothing back ignore it.
    virtual void requestCapture() {}

    bool isOpen() const { return mOpen; }
    const std::string& getCaption() const { return mCaption; }

    // One SDL event into the list: key events become key entries (and set the
    // modifier flags), a quit a quit entry, everything else nothing. Returns
    // true for a quit. The list must have room.
    bool translateEvent(const SDL_Event& event, Events& events);

protected:
    std::string mCaption;
    int mWidth;
    int mHeight;
    bool mFullscreen;
    bool mOpen;
    bool mAlt;
    bool mShift;
    bool mCtrl;
};

} // namespace Tolvenhark

#endif
