/*
 * Runs an OpenGL window on SDL and keeps its GL objects in step with the context. open() makes the
 * context, numbers it and creates or restores the texture manager; setFullscreen() gives the
 * textures up, sets the mode again and restores them. beginFrame() sets a base state and pushes
 * it, and endFrame() pops it, copies the back buffer if asked to, and swaps. The HUD calls pop
 * that state early and replace the projection, so they belong after the scene. mCaptureValid and
 * mFrameShown tell the screenshot methods where the pixels are.
 */
#include "tn_device_sdl3d.h"

#include "tn_assert.h"
#include "tn_exception.h"
#include "tn_hud.h"
#include "tn_hudbase.h"
#include "tn_minihud.h"

#include "am_image.h"
#include "pk_texturemanager.h"

#include <cstdio>
#include <cstring>
#include <exception>

// Every checked call is followed by the GL error check with the call's own text.
#define TN_GL(call)                                                                                          \
    do {                                                                                                     \
        call;                                                                                                \
        GL_REPORT_ERROR(kSource, __LINE__, #call);                                                           \
    } while (0)

namespace Tolvenhark {

namespace {

const char* const kSource = "tn_device_sdl3d";

// Used instead of TN_GL on the destructor's path, where nothing may throw. It takes one pending
// error off GL and prints it.
void reportQuietly(const char* what) noexcept {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        const char* name = glErrorName(error);
        std::fprintf(stderr, "[Tolvenhark] GL-error while %s: '%s'\n", what, name ? name : "unknown");
    }
}

} // namespace

DeviceSDL3D::DeviceSDL3D()
    : mHudTexture(0), mMiniHudTexture(0), mAttribsPushed(false), mExtensions(nullptr),
      mTextureManager(nullptr), mContextGeneration(0), mContextMarker(0), mCaptureRequested(false),
      mCaptureValid(false), mFrameShown(false) {}

DeviceSDL3D::~DeviceSDL3D() {
    // These deletes need a live context. It still exists here, since the base destructor, which
    // shuts SDL down, runs after this body.
    if (mOpen) {
        deleteHudTexturesQuietly();
        if (mContextMarker != 0) {
            glDeleteLists(mContextMarker, 1);
            reportQuietly("deleting the context marker");
        }
    }
    delete mTextureManager;
}

// SDL reads these when the video mode is set, so the call belongs between SDL_Init() and
// SDL_SetVideoMode().
void DeviceSDL3D::setGLAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void DeviceSDL3D::open(const std::string& caption, int width, int height, bool fullscreen) {
    if (mOpen) {
        // The old context goes with the window: its textures are rebuilt below.
        releaseContextObjects();
        close();
    }
    mFullscreen = fullscreen;
    mWidth = width;
    mHeight = height;
    mCaption = caption;
    mAttribsPushed = false;
    mCaptureRequested = mCaptureValid = mFrameShown = false;

    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        throw Exception("Video initialization failed: %s\n", SDL_GetError());
    setGLAttributes();
    SDL_WM_SetCaption(mCaption.c_str(), nullptr);
    if (fullscreen)
        SDL_ShowCursor(SDL_DISABLE);
    Uint32 flags = SDL_OPENGL | SDL_ANYFORMAT;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    if (SDL_SetVideoMode(width, height, 0, flags) == nullptr)
        throw Exception("Could not set video mode '%s'", SDL_GetError());
    std::printf("Using %d bpp\n", 32);
    SDL_EnableKeyRepeat(500, 30);
    mExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The context exists from here on. If a later step throws, the destructor still deletes what
    // was made in it.
    mOpen = true;
    beginContextGeneration();

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();

    // Reopening keeps the same manager object, so a pointer obtained earlier from
    // getTextureManager() remains good.
    if (mTextureManager)
        mTextureManager->restore();
    else
        mTextureManager = new Pelkar::TextureManager(nullptr);
}

bool DeviceSDL3D::switchVideoMode(bool fullscreen) {
    Uint32 flags = SDL_OPENGL;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    const int depths[] = {32, 24, 16};
    for (int bpp : depths) {
        if (SDL_SetVideoMode(mWidth, mHeight, bpp, flags) != nullptr)
            return true;
    }
    return false;
}

void DeviceSDL3D::setFullscreen(bool fullscreen) {
    // Must precede the switch: afterwards the old names may mean nothing, or belong to other
    // objects, in the new context.
    releaseContextObjects();
    if (!switchVideoMode(fullscreen)) {
        std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
        throw std::exception();
    }
    mFullscreen = fullscreen;
    // Judged before anything is made in the new context.
    if (!contextSurvived())
        beginContextGeneration();
    // The extension string belongs to the context, which may be a new one now.
    mExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Screenshots must not hand out a copy from before the switch, nor read the front buffer until
    // a new frame has been shown.
    mCaptureValid = mFrameShown = false;
    if (mTextureManager)
        mTextureManager->restore();
}

// The counter is shared by all devices and raised before use: the first context gets 1, and the
// constructor's 0 matches none.
void DeviceSDL3D::beginContextGeneration() {
    static unsigned generations = 0;
    mContextGeneration = ++generations;
    // An empty display list: no texture name of the context is taken by it.
    TN_GL(mContextMarker = glGenLists(1));
    TN_GL(glNewList(mContextMarker, GL_COMPILE));
    TN_GL(glEndList());
}

// A fresh context does not know the old marker's name. The test works only while the new context
// has no lists of its own, as one of those could be given the same number, say 1.
bool DeviceSDL3D::contextSurvived() const {
    return mContextMarker != 0 && glIsList(mContextMarker) == GL_TRUE;
}

// Zeroing the HUD names makes drawCanvas() create and fill the textures again even when the canvas
// is not dirty. The marker is left in place, because contextSurvived() has to look for it after
// the switch.
void DeviceSDL3D::releaseContextObjects() {
    if (mTextureManager)
        mTextureManager->dispatch();
    if (mMiniHudTexture != 0) {
        TN_GL(glDeleteTextures(1, &mMiniHudTexture));
        mMiniHudTexture = 0;
    }
    if (mHudTexture != 0) {
        TN_GL(glDeleteTextures(1, &mHudTexture));
        mHudTexture = 0;
    }
}

void DeviceSDL3D::deleteHudTexturesQuietly() noexcept {
    if (mMiniHudTexture != 0) {
        glDeleteTextures(1, &mMiniHudTexture);
        mMiniHudTexture = 0;
        reportQuietly("deleting the mini HUD texture");
    }
    if (mHudTexture != 0) {
        glDeleteTextures(1, &mHudTexture);
        mHudTexture = 0;
        reportQuietly("deleting the HUD texture");
    }
}

// With both flags down, a screenshot taken during the frame reads the back buffer being drawn. No
// buffer is cleared here; glClearDepth() only sets the value a later clear will use.
void DeviceSDL3D::beginFrame() {
    mFrameShown = false;
    mCaptureValid = false;

    TN_GL(glShadeModel(GL_SMOOTH));
    TN_GL(glClearDepth(1.0));
    TN_GL(glDisable(GL_DEPTH_TEST));
    TN_GL(glDepthFunc(GL_LEQUAL));
    TN_GL(glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST));
    TN_GL(glDisable(GL_LIGHTING));
    TN_GL(glColor4f(1.0f, 1.0f, 1.0f, 0.5f));
    TN_GL(glDisable(GL_BLEND));
    TN_GL(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    TN_GL(glDisable(GL_TEXTURE_2D));

    // What the pops at the end of the frame bring back is the state above.
    TN_GL(glPushAttrib(GL_ALL_ATTRIB_BITS));
    TN_GL(glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS));
    mAttribsPushed = true;

    TN_GL(glMatrixMode(GL_PROJECTION));
    TN_GL(glLoadIdentity());
    TN_GL(glViewport(0, 0, mWidth, mHeight));
    TN_GL(gluPerspective(45.0, static_cast<double>(mWidth) / static_cast<double>(mHeight), 0.1, 100.0));

    TN_GL(glMatrixMode(GL_MODELVIEW));
    TN_GL(glLoadIdentity());
}

// The flag lets the first HUD call or endFrame() do the pop and turns later calls into no-ops; a
// second pop would underflow GL's stacks. Matrix contents are not part of the pushed attributes,
// so the projection in use survives the pop.
void DeviceSDL3D::popFrameAttribs() {
    if (!mAttribsPushed)
        return;
    TN_GL(glPopClientAttrib());
    TN_GL(glPopAttrib());
    mAttribsPushed = false;
}

void DeviceSDL3D::endFrame() {
    popFrameAttribs();
    if (mCaptureRequested) {
        // Four bytes a pixel: 640 x 480 needs 1,228,800 bytes.
        mCapture.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4);
        readPixels(GL_BACK, GL_BGRA, mCapture.data());
        mCaptureRequested = false;
        mCaptureValid = true;
    }
    SDL_GL_SwapBuffers();
    mFrameShown = true;
}

// Centres the canvas at its own pixel size. In an 800 x 600 window a 400 x 300 canvas gives right
// 0.5 and top 0.5. A 400 x 1200 canvas starts at right 0.5 and top 2.0, is scaled by 0.5, and ends
// at 0.25 and 1.0. Only the height triggers scaling.
DeviceSDL3D::Quad DeviceSDL3D::hudQuad(int W, int H, int w, int h) {
    Quad quad;
    quad.right = static_cast<float>(w) / static_cast<float>(W);
    quad.top = static_cast<float>(h) / static_cast<float>(H);
    if (quad.top > 1.0f) {
        // Taller than the window: fill its height and keep the proportions.
        const float scale = static_cast<float>(H) / static_cast<float>(h);
        quad.right *= scale;
        quad.top *= scale;
    }
    quad.left = -quad.right;
    quad.bottom = -quad.top;
    return quad;
}

// Puts the canvas in the lower right corner, 5 pixels from both edges. Dividing a pixel position
// by half the window and subtracting 1 maps it to -1..1: for a 200 x 100 canvas in 800 x 600, left
// is 595 / 400 - 1 = 0.4875, right 0.9875, bottom about -0.983 and top -0.65.
DeviceSDL3D::Quad DeviceSDL3D::miniHudQuad(int W, int H, int w, int h) {
    const float W2 = static_cast<float>(W / 2);
    const float H2 = static_cast<float>(H / 2);
    Quad quad;
    quad.left = static_cast<float>(W - w - 5) / W2 - 1.0f;
    quad.right = static_cast<float>(W - 5) / W2 - 1.0f;
    quad.bottom = 5.0f / H2 - 1.0f;
    quad.top = static_cast<float>(h + 5) / H2 - 1.0f;
    return quad;
}

void DeviceSDL3D::displayHUD(HUD& pHUD) {
    // A hidden HUD leaves the frame's pushed state alone; a later canvas or endFrame() pops it.
    if (!pHUD.mVisible)
        return;
    drawCanvas(pHUD, mHudTexture, hudQuad(mWidth, mHeight, pHUD.mWidth, pHUD.mHeight));
}

void DeviceSDL3D::displayMiniHUD(MiniHUD& pHUD) {
    drawCanvas(pHUD, mMiniHudTexture, miniHudQuad(mWidth, mHeight, pHUD.mWidth, pHUD.mHeight));
}

// Takes the texture name by reference, so a name generated here is stored in the caller's member
// and reused in later frames. The canvas is uploaded when the texture is new or the canvas is
// dirty; otherwise the old contents are drawn again.
void DeviceSDL3D::drawCanvas(HUDBase& pHUD, GLuint& texture, const Quad& quad) {
    // Drops whatever the scene changed and returns to the base state of beginFrame().
    popFrameAttribs();
    TN_GL(glPushAttrib(GL_ALL_ATTRIB_BITS));
    TN_GL(glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS));
    TN_GL(glMatrixMode(GL_PROJECTION));
    TN_GL(glLoadIdentity());
    TN_GL(glEnable(GL_TEXTURE_2D));
    TN_GL(glMatrixMode(GL_MODELVIEW));

    bool upload = pHUD.mDirty;
    if (texture == 0) {
        TN_GL(glGenTextures(1, &texture));
        TN_GL(glBindTexture(GL_TEXTURE_2D, texture));
        // GL's default minifying filter expects mipmaps, and only level 0 is uploaded, so without
        // this the texture would be incomplete and not be applied.
        TN_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        TN_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        TN_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP));
        TN_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP));
        upload = true;
    } else if (upload) {
        TN_GL(glBindTexture(GL_TEXTURE_2D, texture));
    }
    if (upload) {
        TN_GL(glTexImage2D(GL_TEXTURE_2D, 0, 4, pHUD.mWidth, pHUD.mHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                           pHUD.mData));
        pHUD.mDirty = false;
    }

    TN_GL(glBindTexture(GL_TEXTURE_2D, texture));
    TN_GL(glDisable(GL_DEPTH_TEST));
    TN_GL(glEnable(GL_BLEND));
    // The modelview matrix was selected above. With the projection also at identity, the quad's
    // corners go to GL directly as normalized device coordinates.
    TN_GL(glLoadIdentity());

    // Texture row 0 is the canvas's top row: it goes at the quad's top edge.
    glBegin(GL_QUADS);
    // glGetError() is not allowed between glBegin() and glEnd(), so these calls go unwrapped and
    // the check follows glEnd().
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(quad.left, quad.top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(quad.left, quad.bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(quad.right, quad.bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(quad.right, quad.top);
    TN_GL(glEnd());

    TN_GL(glBindTexture(GL_TEXTURE_2D, 0));
    TN_GL(glPopClientAttrib());
    TN_GL(glPopAttrib());
}

// A pDelta of 1 gives 1.96, 0.5 gives -0.04 and 0.02 gives -1.96, which is the filling's bottom
// edge.
float DeviceSDL3D::loadingBarFillTop(float pDelta) {
    return 2.0f * ((2.0f * pDelta - 1.0f) - 0.02f);
}

// Sets no projection of its own, so the bar appears under the current one, such as the perspective
// from beginFrame(). It clears the whole colour buffer, wiping anything drawn earlier in the
// frame.
void DeviceSDL3D::displayLoadingBar(float pDelta) {
    TN_GL(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
    TN_GL(glDisable(GL_DEPTH_TEST));
    TN_GL(glClear(GL_COLOR_BUFFER_BIT));

    TN_GL(glMatrixMode(GL_MODELVIEW));
    TN_GL(glLoadIdentity());
    TN_GL(glTranslatef(0.0f, 0.3f, -13.05f));
    // The bar turns as it fills: -90 degrees at 0, upright at 0.5, 90 degrees at 1.
    TN_GL(glRotatef(-90.0f + 180.0f * pDelta, 0.0f, 0.0f, 1.0f));

    const float fillTop = loadingBarFillTop(pDelta);
    // Frame, black inside and filling share one plane. With the depth test off, each covers the
    // one before, so their order matters.
    glBegin(GL_QUADS);
    glColor3f(0.7f, 0.7f, 0.7f);
    glVertex3f(-0.2f, -2.0f, 0.0f);
    glVertex3f(0.2f, -2.0f, 0.0f);
    glVertex3f(0.2f, 2.0f, 0.0f);
    glVertex3f(-0.2f, 2.0f, 0.0f);

    glColor3f(0.0f, 0.0f, 0.0f);
    glVertex3f(-0.18f, -1.98f, 0.0f);
    glVertex3f(0.18f, -1.98f, 0.0f);
    glVertex3f(0.18f, 1.98f, 0.0f);
    glVertex3f(-0.18f, 1.98f, 0.0f);

    glColor3f(0.3f, 0.3f, 0.3f);
    glVertex3f(-0.14f, -1.96f, 0.0f);
    glVertex3f(0.14f, -1.96f, 0.0f);
    glVertex3f(0.14f, fillTop, 0.0f);
    glVertex3f(-0.14f, fillTop, 0.0f);
    TN_GL(glEnd());
}

// The output needs width x height x 4 bytes for GL_BGRA, or x 3 for GL_RGB.
void DeviceSDL3D::readPixels(GLenum buffer, GLenum format, unsigned char* out) const {
    GLint previous = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &previous);
    // Rows are packed tightly whatever an effect left in the pack state.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // GL's default alignment of 4 would pad a 5-pixel RGB row from 15 to 16 bytes, and flipRows()
    // would then cut rows in the wrong places.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadBuffer(buffer);
    glReadPixels(0, 0, mWidth, mHeight, format, GL_UNSIGNED_BYTE, out);
    // The read buffer is not client state, so the pop below would not bring it back.
    glReadBuffer(static_cast<GLenum>(previous));
    glPopClientAttrib();
}

// Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change places,
// and row 2 stays.
void DeviceSDL3D::flipRows(unsigned char* data, int rowBytes, int height) {
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    for (int i = 0; i < height / 2; ++i) {
        unsigned char* upper = data + static_cast<size_t>(i) * rowBytes;
        unsigned char* lower = data + static_cast<size_t>(height - 1 - i) * rowBytes;
        std::memcpy(row.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, row.data(), rowBytes);
    }
}

// setGLAttributes() asks for no alpha bits, so the alpha read back says nothing useful about the
// picture.
void DeviceSDL3D::setOpaque(unsigned char* bgra, int pixelCount) {
    for (int i = 0; i < pixelCount; ++i)
        bgra[static_cast<size_t>(i) * 4 + 3] = 255;
}

void DeviceSDL3D::getScreenShot(AM::Image& image) const {
    TN_ASSERT_TEXT(!image.isNull(), "image.isNull()==false");
    TN_ASSERT_TEXT(image->getWidth() == mWidth, "image->getWidth()==mWidth");
    TN_ASSERT_TEXT(image->getHeight() == mHeight, "image->getHeight()==mHeight");
    unsigned char* data = image->getWriteData();
    // Three sources: the copy from endFrame() if there is one, else the front buffer once the
    // frame has been swapped, else the back buffer. open() drops the copy when it sets a new size,
    // so the copy fits the image.
    if (mCaptureValid)
        std::memcpy(data, mCapture.data(), mCapture.size());
    else
        readPixels(mFrameShown ? GL_FRONT : GL_BACK, GL_BGRA, data);
    setOpaque(data, mWidth * mHeight);
    flipRows(data, mWidth * 4, mHeight);
}

void DeviceSDL3D::getScreenShotRGB24(unsigned char* buffer) const {
    if (mCaptureValid) {
        const size_t pixels = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
        for (size_t i = 0; i < pixels; ++i) {
            // The capture is stored B, G, R, A: the bytes 10, 20, 30, 40 come out as 30, 20, 10.
            buffer[i * 3 + 0] = mCapture[i * 4 + 2];
            buffer[i * 3 + 1] = mCapture[i * 4 + 1];
            buffer[i * 3 + 2] = mCapture[i * 4 + 0];
        }
    } else {
        readPixels(mFrameShown ? GL_FRONT : GL_BACK, GL_RGB, buffer);
    }
    flipRows(buffer, mWidth * 3, mHeight);
}

bool DeviceSDL3D::extensionListHas(const char* list, const std::string& name) {
    // The list is null until a window has been opened. An empty name would match everywhere and
    // could carry the search past the terminator.
    if (list == nullptr || name.empty())
        return false;
    const size_t length = name.size();
    // A partial hit must not end the search: looking for "abc" in "abcd abc", the first hit fails
    // the end test and the second succeeds.
    for (const char* at = std::strstr(list, name.c_str()); at != nullptr;
         at = std::strstr(at + 1, name.c_str())) {
        const bool startsName = at == list || at[-1] == ' ';
        const bool endsName = at[length] == ' ' || at[length] == '\0';
        if (startsName && endsName)
            return true;
    }
    return false;
}

bool DeviceSDL3D::hasExtension(const std::string& name) const {
    return extensionListHas(mExtensions, name);
}

} // namespace Tolvenhark
