#ifndef TS_GLTEST_H
#define TS_GLTEST_H

// The real-window fixture of every GL test: a Tolvenhark::DeviceSDL3D opened at
// 800 x 600 on the display that xvfb-run provides (Mesa llvmpipe). Without a
// display every test of the fixture reports itself skipped, never passed.

#include "tn_device_sdl3d.h"

#include "am_image.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

// True when an X display is named; the fixture forces SDL's X11 driver, so a
// display that cannot be reached makes the window fail to open (and the test skip).
bool haveDisplay();

// The renderer the frame comes from, as OpenGL names it ("" without a context).
std::string rendererString();

class GLDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kOpenAttempts = 40;

    // Opens the device, or skips the test when there is no display.
    void SetUp() override;
    // Closes the device: every texture handle of the test must be gone by then.
    void TearDown() override;

    // A test that needs a device of its own kind (a subclass) makes it here.
    virtual Tolvenhark::DeviceSDL3D* createDevice() { return new Tolvenhark::DeviceSDL3D(); }

    Tolvenhark::DeviceSDL3D& device() { return *mDevice; }

    // The frame being drawn, read back as the device's screenshot does (B, G, R,
    // A with alpha 255, top row first). Call it between beginFrame() and endFrame().
    AM::Image readFrame();
    // Ends the frame, keeping what it showed, and returns that picture.
    AM::Image endFrameAndCapture();

    std::unique_ptr<Tolvenhark::DeviceSDL3D> mDevice;
};

// A device whose full-screen switch replaces the whole video subsystem, so that
// the GL context, and every GL object in it, is gone for good: SDL keeps the
// context across a switch under Xvfb, where a real display may not.
class ContextLosingDevice : public Tolvenhark::DeviceSDL3D {
protected:
    bool switchVideoMode(bool fullscreen) override;
};

// A private, writable picture of the given size.
AM::Image makeImage(int width, int height);

} // namespace TestSupport

#endif
