#ifndef TN_DEVICE_SDL3D_H
#define TN_DEVICE_SDL3D_H

#include "tn_device_sdl.h"
#include "tn_glinclude.h"

#include <string>
#include <vector>

namespace Pelkar {
class TextureManager;
}

namespace Tolvenhark {

class HUDBase;

// The OpenGL window every effect needs. It owns the texture manager of its GL
// context, draws the two HUD canvases and the loading bar over the frame, and
// switches between window and full screen, rebuilding its textures around the
// change of context.
//
// Context generations: GL objects an effect makes itself (outside the texture
// manager) are not rebuilt by the device. Instead every GL context the device
// opens gets a generation number, unique in the process, and a switch that
// really replaced the context (the device's own marker display list is gone from it)
// moves to a new one before any texture is restored. An effect keeps the
// generation its raw objects were made in and, when getContextGeneration()
// differs, makes them again without deleting the old names, which the new
// context may already have given to other objects (Effect3D::contextReplaced).
//
// Screenshots: the back buffer is undefined once it has been swapped, so a
// frame to be captured is read back inside endFrame(), just before the swap,
// when requestCapture() asked for it; getScreenShot() after that endFrame()
// hands out that copy. Called during a frame it reads the frame being drawn.
class DeviceSDL3D : public DeviceSDL {
public:
    // Corners of a quad in normalized device coordinates.
    struct Quad {
        float left;
        float right;
        float bottom;
        float top;
    };

    DeviceSDL3D();
    // Deletes the HUD textures and the texture manager, which must be empty by
    // then. A GL error found here is reported on standard error, never thrown.
    ~DeviceSDL3D() override;

    // Throws Tolvenhark::Exception when SDL's video or the video mode fails.
    void open(const std::string& caption, int width, int height, bool fullscreen) override;
    // Throws a plain std::exception when no depth of 32, 24 or 16 bits works.
    void setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override { return mFullscreen; }
    void beginFrame() override;
    void endFrame() override;
    void displayHUD(HUD& pHUD) override;
    void displayMiniHUD(MiniHUD& pHUD) override;
    void displayLoadingBar(float pDelta) override;
    void getScreenShotRGB24(unsigned char* buffer) const override;
    // The picture must be private and exactly the window's size.
    void getScreenShot(AM::Image& image) const override;
    void requestCapture() override { mCaptureRequested = true; }

    // Whole names only: a name that only begins a longer extension name is not found.
    bool hasExtension(const std::string& name) const;

    Pelkar::TextureManager* getTextureManager() const { return mTextureManager; }
    GLuint getHudTexture() const { return mHudTexture; }
    GLuint getMiniHudTexture() const { return mMiniHudTexture; }
    bool areAttribsPushed() const { return mAttribsPushed; }
    // The generation of the current GL context; never 0 once the window is open.
    unsigned getContextGeneration() const { return mContextGeneration; }

    // The placement arithmetic, apart from GL. W x H is the window, w x h the canvas.
    static Quad hudQuad(int W, int H, int w, int h);
    static Quad miniHudQuad(int W, int H, int w, int h);
    // The top edge of the loading bar's filling, in the bar's own units.
    static float loadingBarFillTop(float pDelta);
    static bool extensionListHas(const char* list, const std::string& name);
    // GL's rows come bottom first: flips them so row 0 is the top of the window.
    static void flipRows(unsigned char* data, int rowBytes, int height);
    static void setOpaque(unsigned char* bgra, int pixelCount);

protected:
    // Sets the video mode again after the GL objects were given up; tries 32,
    // 24 and 16 bits per pixel. False when none works.
    virtual bool switchVideoMode(bool fullscreen);
    static void setGLAttributes();

private:
    void drawCanvas(HUDBase& canvas, GLuint& texture, const Quad& quad);
    void popFrameAttribs();
    // Gives up every GL object of the context: textures and HUD textures.
    void releaseContextObjects();
    void deleteHudTexturesQuietly() noexcept;
    // A new generation for a fresh context, with a marker display list made in it.
    void beginContextGeneration();
    // Whether the marker made in this generation's context is still there.
    bool contextSurvived() const;
    void readPixels(GLenum buffer, GLenum format, unsigned char* out) const;

    GLuint mHudTexture;
    GLuint mMiniHudTexture;
    bool mAttribsPushed;
    const char* mExtensions; // owned by OpenGL; fetched again with every new context
    Pelkar::TextureManager* mTextureManager;
    unsigned mContextGeneration;
    GLuint mContextMarker; // a display list of the device's own in the current context

    bool mCaptureRequested;
    bool mCaptureValid;                  // mCapture holds the frame shown last
    bool mFrameShown;                    // endFrame() ran since the last beginFrame()
    std::vector<unsigned char> mCapture; // B, G, R, A, bottom row first, as GL reads it
};

} // namespace Tolvenhark

#endif
