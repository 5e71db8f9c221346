#include "ts_gltest.h"

#include "tn_exception.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace TestSupport {

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

std::string rendererString() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

void GLDeviceTest::SetUp() {
    if (!haveDisplay())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    // Without this SDL would fall back to a console driver that has no OpenGL.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A busy X server now and then refuses a connection for a moment (its
    // listen queue is full): a few short retries tell that from no display.
    std::string lastError;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        mDevice.reset(createDevice());
        try {
            mDevice->open("gl test", kWidth, kHeight, false);
            return;
        } catch (const Tolvenhark::Exception& error) {
            if (std::strstr(error.what(), "Video initialization failed") == nullptr) {
                mDevice.reset();
                FAIL() << error.what();
            }
            lastError = error.what();
        }
        mDevice.reset();
        usleep(50 * 1000);
    }
    GTEST_SKIP() << "no usable X display: " << lastError;
}

void GLDeviceTest::TearDown() {
    mDevice.reset();
}

bool ContextLosingDevice::switchVideoMode(bool fullscreen) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The X server may refuse a new connection for a moment when busy.
    int attempts = 0;
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        if (++attempts == 40)
            return false;
        usleep(50 * 1000);
    }
    setGLAttributes();
    return DeviceSDL3D::switchVideoMode(fullscreen);
}

AM::Image makeImage(int width, int height) {
    AM::Image image(new AM::ImageObject());
    image->resize(width, height);
    return image;
}

AM::Image GLDeviceTest::readFrame() {
    AM::Image frame = makeImage(mDevice->getWidth(), mDevice->getHeight());
    mDevice->getScreenShot(frame);
    return frame;
}

AM::Image GLDeviceTest::endFrameAndCapture() {
    mDevice->requestCapture();
    mDevice->endFrame();
    AM::Image frame = makeImage(mDevice->getWidth(), mDevice->getHeight());
    mDevice->getScreenShot(frame);
    return frame;
}

} // namespace TestSupport
