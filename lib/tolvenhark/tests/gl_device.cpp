// The OpenGL device in a real window: the frame's state and attribute stacks,
// the HUD overlays and the loading bar as golden frames, and screenshots.
#include "support_hud.h"

#include "tn_device_sdl3d.h"
#include "tn_exception.h"
#include "tn_hud.h"
#include "tn_minihud.h"
#include "ts_golden.h"
#include "ts_gltest.h"

#include "am.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

const std::string kGoldens = YD_SOURCE_DIR "/lib/tolvenhark/tests/golden_gl";

// Shared helpers for the device tests. The pixel and pattern helpers both speak 0xAARRGGBB, so a
// screenshot pixel can be compared directly with the canvas value that should have landed there.
class GLDevice : public TestSupport::GLDeviceTest {
protected:
    static GLint integer(GLenum name) {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    // One pixel of a screenshot (top row first) as 0xAARRGGBB.
    static std::uint32_t pixel(const AM::Image& frame, int x, int y) {
        // Four bytes a pixel, rows packed without padding. In an 800-wide frame pixel (144, 44)
        // starts at byte (44 * 800 + 144) * 4 = 141376. The cast comes first so the product is
        // computed in size_t.
        const unsigned char* p = frame->getData() + (static_cast<size_t>(y) * frame->getWidth() + x) * 4;
        // The bytes lie in memory as B, G, R, A. Shifting them together one by one gives the same
        // number on any byte order.
        return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
               static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }

    static void clearTo(float r, float g, float b, float a) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // A canvas whose every pixel says where it is: red grows along the columns,
    // green along the rows, blue marks the four corners; the right half is
    // half transparent, so the blend shows too.
    static std::uint32_t patternAt(const Tolvenhark::HUDBase& canvas, int x, int y) {
        const std::uint32_t alpha = x < canvas.mWidth / 2 ? 0xFF : 0x80;
        // Dividing by the width less one makes the last column exactly 255, so the canvas must be
        // at least two pixels wide and two high. On a 512 x 512 canvas, pixel (56, 256) gets red
        // 14280 / 511 = 27 and green 65280 / 511 = 127.
        const std::uint32_t red = static_cast<std::uint32_t>(x * 255 / (canvas.mWidth - 1));
        const std::uint32_t green = static_cast<std::uint32_t>(y * 255 / (canvas.mHeight - 1));
        const bool corner = (x == 0 || x == canvas.mWidth - 1) && (y == 0 || y == canvas.mHeight - 1);
        return alpha << 24 | red << 16 | green << 8 | (corner ? 0xFFu : 0x00u);
    }
    static void paintPattern(Tolvenhark::HUDBase& canvas) {
        for (int y = 0; y < canvas.mHeight; ++y)
            for (int x = 0; x < canvas.mWidth; ++x)
                canvas.mData[static_cast<size_t>(y) * canvas.mWidth + x] = patternAt(canvas, x, y);
        // Writing into mData alone changes nothing on the screen: the device uploads a canvas
        // again only when it is marked dirty.
        canvas.mDirty = true;
    }
};

TEST_F(GLDevice, BeginFrameSetsTheFrameStateAndPushesTheStacks) {
    device().beginFrame();
    // The device's own flag and GL's stack depths are checked together, since endFrame and the HUD
    // drawing rely on the flag to know whether there is still something to pop.
    EXPECT_TRUE(device().areAttribsPushed());
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 1);
    EXPECT_EQ(integer(GL_CLIENT_ATTRIB_STACK_DEPTH), 1);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The blend function is set although blending is off, so an effect that only enables GL_BLEND
    // gets ordinary alpha blending.
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);

    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    // In a 4 x 4 matrix stored as 16 numbers the diagonal sits at 0, 5, 10 and 15, the multiples
    // of 5, so this expects the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(modelview[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    // 45 degrees, 4:3, near 0.1, far 100.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // f is the cotangent of half the viewing angle, about 2.414. GL stores matrices by columns:
    // element 0 is f / (4 / 3), about 1.811, element 10 about -1.002, element 14 about -0.2002,
    // and the -1 at element 11 moves the negated depth into w for the perspective division.
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(projection[0], f / (800.0 / 600.0), 1e-5);
    EXPECT_NEAR(projection[5], f, 1e-5);
    EXPECT_NEAR(projection[10], (100.0 + 0.1) / (0.1 - 100.0), 1e-5);
    EXPECT_NEAR(projection[11], -1.0, 1e-9);
    EXPECT_NEAR(projection[14], 2.0 * 100.0 * 0.1 / (0.1 - 100.0), 1e-5);

    // What an effect leaves is gone with the frame.
    glEnable(GL_DEPTH_TEST);
    // These calls deliberately disturb state that beginFrame had set. After endFrame the depth
    // test must be off and the blend function back, without the effect cleaning up.
    glBlendFunc(GL_ONE, GL_ONE);
    glLineWidth(4.0f);
    device().endFrame();
    EXPECT_FALSE(device().areAttribsPushed());
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 0);
    EXPECT_EQ(integer(GL_CLIENT_ATTRIB_STACK_DEPTH), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    // A pop too many or a push too many would leave a stack underflow or overflow error here, even
    // where the depths look right.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLDevice, HudDrawingPopsTheFrameOnceAndAHiddenHudLeavesItPushed) {
    hudtest::Assets assets("gl_device_stacks");
    Tolvenhark::HUD hud(assets.archives);
    Tolvenhark::MiniHUD mini(assets.archives);

    device().beginFrame();
    // A hidden HUD returns without touching the frame: the stacks stay pushed for endFrame to pop,
    // and no texture is made, so its name is still 0.
    device().displayHUD(hud); // hidden
    EXPECT_TRUE(device().areAttribsPushed());
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 1);
    EXPECT_EQ(device().getHudTexture(), 0u);
    device().endFrame();
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 0);

    hud.mVisible = true;
    mini.mVisible = true;
    device().beginFrame();
    // The first visible overlay pops the frame's stacks before it draws. The mini HUD that follows
    // finds them popped already and must leave both depths at 0.
    device().displayHUD(hud);
    EXPECT_FALSE(device().areAttribsPushed());
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 0);
    device().displayMiniHUD(mini);
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 0);
    EXPECT_EQ(integer(GL_CLIENT_ATTRIB_STACK_DEPTH), 0);
    // The overlays unbind their texture when done, so later drawing does not pick up a canvas by
    // accident.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_NE(device().getHudTexture(), 0u);
    EXPECT_NE(device().getMiniHudTexture(), 0u);
    EXPECT_FALSE(hud.mDirty);
    EXPECT_FALSE(mini.mDirty);
    EXPECT_NO_THROW(device().endFrame()) << "endFrame must not pop a second time";
    // Popping an empty attribute stack throws nothing by itself, it only records
    // GL_STACK_UNDERFLOW, so the error state is asked for as well.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLDevice, OverlaysLandWhereTheirPlacementSays) {
    hudtest::Assets assets("gl_device_overlays");
    Tolvenhark::HUD hud(assets.archives);
    Tolvenhark::MiniHUD mini(assets.archives);
    paintPattern(hud);
    paintPattern(mini);
    hud.mVisible = true;
    mini.mVisible = true;

    device().beginFrame();
    // The blue background tells an untouched pixel from a black canvas pixel: 0.25 * 255 = 63.75
    // is stored as 64, hence the 0xFF000040 below.
    clearTo(0.0f, 0.0f, 0.25f, 1.0f);
    device().displayHUD(hud);
    device().displayMiniHUD(mini);
    AM::Image frame = endFrameAndCapture();

    // The editing HUD: columns 144 to 655, rows 44 to 555 from the top.
    EXPECT_EQ(pixel(frame, 144, 44), patternAt(hud, 0, 0));
    EXPECT_EQ(pixel(frame, 144, 555), patternAt(hud, 0, 511));
    // The 512 x 512 canvas is centred, (800 - 512) / 2 = 144 and (600 - 512) / 2 = 44, so window
    // pixel (200, 300) is canvas pixel (56, 256). The points compared with the pattern lie in its
    // opaque left half, where blending leaves the values unchanged.
    EXPECT_EQ(pixel(frame, 200, 300), patternAt(hud, 56, 256));
    // The next four pixels lie just outside the left, top, right and bottom edges. A shift or
    // stretch by a single pixel would colour one of them.
    EXPECT_EQ(pixel(frame, 143, 44), 0xFF000040u);
    EXPECT_EQ(pixel(frame, 144, 43), 0xFF000040u);
    EXPECT_EQ(pixel(frame, 656, 300), 0xFF000040u);
    EXPECT_EQ(pixel(frame, 300, 556), 0xFF000040u);
    // The mini HUD: columns 731 to 794, rows 563 to 594 from the top.
    EXPECT_EQ(pixel(frame, 731, 563), patternAt(mini, 0, 0));
    EXPECT_EQ(pixel(frame, 731, 594), patternAt(mini, 0, 31));
    // The 64 x 32 canvas leaves five background columns to its right and five rows below, so
    // column 795 and row 595 are the first ones outside it.
    EXPECT_EQ(pixel(frame, 730, 563), 0xFF000040u);
    EXPECT_EQ(pixel(frame, 731, 595), 0xFF000040u);
    EXPECT_EQ(pixel(frame, 795, 580), 0xFF000040u);

    // The golden frame also covers what the single pixels leave out, above all the blended right
    // halves.
    EXPECT_TRUE(TestSupport::matchesGolden(frame, kGoldens, "overlays", TestSupport::kExactFrame));
}

TEST_F(GLDevice, ACleanCanvasIsNotUploadedAgain) {
    hudtest::Assets assets("gl_device_dirty");
    Tolvenhark::MiniHUD mini(assets.archives);
    // The count is the whole mini HUD canvas, 64 x 32 pixels of 32 bits each.
    std::fill(mini.mData, mini.mData + 64 * 32, 0xFFFF0000u);
    mini.mDirty = true;
    device().beginFrame();
    device().displayMiniHUD(mini);
    const GLuint texture = device().getMiniHudTexture();
    device().endFrame();

    // The canvas turns green but mDirty stays false after the first drawing, so the frame must
    // still show the red of the earlier upload.
    std::fill(mini.mData, mini.mData + 64 * 32, 0xFF00FF00u);
    device().beginFrame();
    device().displayMiniHUD(mini);
    AM::Image stale = endFrameAndCapture();
    // Pixel (760, 580) lies well inside the mini HUD, which covers columns 731 to 794 and rows 563
    // to 594.
    EXPECT_EQ(pixel(stale, 760, 580), 0xFFFF0000u) << "uploaded although not dirty";
    // The texture is kept from frame to frame. A new name here would mean it had been made again.
    EXPECT_EQ(device().getMiniHudTexture(), texture);

    mini.mDirty = true;
    device().beginFrame();
    device().displayMiniHUD(mini);
    AM::Image fresh = endFrameAndCapture();
    EXPECT_EQ(pixel(fresh, 760, 580), 0xFF00FF00u);
    EXPECT_FALSE(mini.mDirty);
}

TEST_F(GLDevice, EditingHudTallerThanTheWindowIsScaledToItsHeight) {
    hudtest::Assets assets("gl_device_tall");
    Tolvenhark::HUD hud(assets.archives);
    // The resize must come before the painting, because the pattern is computed from the canvas
    // size. At 256 columns, red equals the column number.
    hud.resize(256, 1024);
    paintPattern(hud);
    hud.mVisible = true;
    device().beginFrame();
    clearTo(0.0f, 0.0f, 0.0f, 1.0f);
    device().displayHUD(hud);
    AM::Image frame = endFrameAndCapture();
    // 256 x 1024 scaled by 600 / 1024: 150 columns wide, centred, the full height.
    EXPECT_NE(pixel(frame, 326, 0) & 0x00FF0000u, 0u) << "the canvas reaches the top row";
    // The scaled canvas starts at (800 - 150) / 2 = 325 and ends at column 474, so 324 and 476 lie
    // outside it. Column 326 above is about canvas column 2, where red is small but no longer 0.
    EXPECT_EQ(pixel(frame, 324, 300), 0xFF000000u);
    EXPECT_EQ(pixel(frame, 476, 300), 0xFF000000u);
    EXPECT_NE(pixel(frame, 350, 599), 0xFF000000u) << "and the bottom row";
}

TEST_F(GLDevice, LoadingBarAtStartMiddleAndEnd) {
    struct Case {
        float delta;
        const char* golden;
    };
    const Case cases[] = {{0.0f, "loading_bar_0"}, {0.5f, "loading_bar_0_5"}, {1.0f, "loading_bar_1"}};
    for (const Case& c : cases) {
        device().beginFrame();
        clearTo(1.0f, 0.0f, 1.0f, 1.0f); // the bar clears the frame itself
        device().displayLoadingBar(c.delta);
        AM::Image frame = endFrameAndCapture();
        // The corner lies outside the bar in each of the three positions. Magenta here would mean
        // that the bar had not cleared the frame.
        EXPECT_EQ(pixel(frame, 5, 5), 0xFF000000u) << c.golden;
        EXPECT_TRUE(TestSupport::matchesGolden(frame, kGoldens, c.golden, TestSupport::kExactFrame));
    }
}

TEST_F(GLDevice, LoadingBarFillsAndTurnsWithTheProgress) {
    // Draws one whole frame with the bar at the given progress and returns the picture that was
    // shown.
    const auto barAt = [&](float delta) {
        device().beginFrame();
        device().displayLoadingBar(delta);
        return endFrameAndCapture();
    };
    const std::uint32_t black = 0xFF000000u;
    // 0.3 * 255 is 76.5, stored as 76, which is 0x4C in each channel.
    const std::uint32_t filling = 0xFF4C4C4Cu; // 0.3 grey
    // The bar's centre is 0.3 units above the window's centre, 13.05 units away.
    const int row =
        300 - static_cast<int>(std::lround(0.3 / (13.05 * std::tan(22.5 * M_PI / 180.0)) * 300.0));
    // Half the window's height, 300 pixels, spans 13.05 * tan(22.5 degrees), about 5.41 units. One
    // unit is therefore 55 pixels, and 0.3 units are 17, which puts the bar's centre in row 300 -
    // 17 = 283.
    const int unit = static_cast<int>(300.0 / (13.05 * std::tan(22.5 * M_PI / 180.0))); // pixels per unit

    // At 0 the bar lies across the window and is empty inside.
    AM::Image empty = barAt(0.0f);
    EXPECT_EQ(pixel(empty, 400, row), black);
    EXPECT_NE(pixel(empty, 400 - unit * 2, row), black) << "the frame's left end";
    // At 0.5 it stands upright, its lower half filled.
    AM::Image half = barAt(0.5f);
    // Rows count downwards, so row + unit is 338, below the centre and in the filled half, while
    // row - unit is 228, in the empty one.
    EXPECT_EQ(pixel(half, 400, row + unit), filling);
    EXPECT_EQ(pixel(half, 400, row - unit), black);
    EXPECT_EQ(pixel(half, 400 + unit, row), black) << "nothing of the bar lies across";
    // At 1 it lies across again, filled from end to end.
    AM::Image full = barAt(1.0f);
    // Points on both sides of the centre are needed, as a bar filled only halfway would pass with
    // one of them.
    EXPECT_EQ(pixel(full, 400 - unit, row), filling);
    EXPECT_EQ(pixel(full, 400 + unit, row), filling);
}

TEST_F(GLDevice, ScreenshotIsTopRowFirstAndOpaque) {
    device().beginFrame();
    clearTo(0.0f, 0.0f, 1.0f, 0.0f); // transparent blue
    // With the projection also set to the identity, the rectangle is given directly in the
    // window's -1 to 1 range, so y from 0 to 1 covers rows 0 to 299.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Alpha is 0 here and in the clear colour, so the 0xFF expected below has to come from the
    // screenshot code. The red still lands in full because beginFrame leaves blending off.
    glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
    glRectf(-1.0f, 0.0f, 1.0f, 1.0f); // the upper half of the window
    AM::Image during = readFrame();
    AM::Image shown = endFrameAndCapture();
    for (const AM::Image* frame : {&during, &shown}) {
        EXPECT_EQ(pixel(*frame, 0, 0), 0xFFFF0000u);
        EXPECT_EQ(pixel(*frame, 799, 299), 0xFFFF0000u);
        EXPECT_EQ(pixel(*frame, 0, 300), 0xFF0000FFu);
        EXPECT_EQ(pixel(*frame, 799, 599), 0xFF0000FFu);
    }
    // Reading during the frame and capturing at its end must agree byte for byte.
    EXPECT_EQ(std::memcmp(during->getData(), shown->getData(), 800 * 600 * 4), 0);

    std::vector<unsigned char> rgb(800 * 600 * 3);
    device().getScreenShotRGB24(rgb.data());
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[2], 0);
    // Three bytes a pixel, red first and the top row first. The last row starts at byte 599 * 800
    // * 3 = 1437600, and two bytes further is its blue.
    EXPECT_EQ(rgb[(599 * 800) * 3 + 2], 255);
}

TEST_F(GLDevice, CaptureHoldsTheFrameJustShownNotTheSwappedBuffer) {
    device().beginFrame();
    clearTo(1.0f, 0.0f, 0.0f, 1.0f);
    // The request has to come before endFrame, because after the swap the back buffer no longer
    // reliably holds the shown frame.
    device().requestCapture();
    device().endFrame();
    // Whatever the back buffer holds now, the capture is the frame that was shown.
    clearTo(0.0f, 1.0f, 0.0f, 1.0f);
    AM::Image frame = TestSupport::makeImage(800, 600);
    device().getScreenShot(frame);
    EXPECT_EQ(pixel(frame, 400, 300), 0xFFFF0000u);

    // A new frame drops the capture: read during the frame, it is that frame.
    device().beginFrame();
    clearTo(0.0f, 0.0f, 1.0f, 1.0f);
    // No capture was requested for this frame, so red here would be the earlier capture handed out
    // again.
    device().getScreenShot(frame);
    EXPECT_EQ(pixel(frame, 400, 300), 0xFF0000FFu);
    device().endFrame();
}

TEST_F(GLDevice, ScreenshotIntoASharedPictureIsRefused) {
    hudtest::Assets assets("gl_device_shared");
    // The picture has the window's exact size, so the refusal can only come from its being shared
    // and not from the size check.
    std::vector<unsigned char> pixels(800 * 600 * 4, 0x40);
    ASSERT_TRUE(TestSupport::writePng(assets.folder + "frame.png", pixels.data(), 800, 600));
    AM::Image shared = assets.archives.loadImage("frame.png", -1, false);
    EXPECT_THROW(device().getScreenShot(shared), AM::Exception);
}

TEST_F(GLDevice, ScreenshotOfTheWrongSizeIsAProgrammingError) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The statement runs in a child process, and the pattern is matched against what that process
    // writes to stderr. The threadsafe style starts the test program afresh for it, so the child
    // builds its own window and context.
    EXPECT_DEATH(
        {
            AM::Image small = TestSupport::makeImage(10, 10);
            device().getScreenShot(small);
        },
        "image->getWidth\\(\\)==mWidth");
}

TEST_F(GLDevice, ExtensionsAreMatchedByWholeName) {
    const std::string list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // GL lists the names separated by spaces. With a single name find gives npos, and substr then
    // takes the whole string.
    const std::string first = list.substr(0, list.find(' '));
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(device().hasExtension(first));
    // The name without its last letter still occurs in the list as text, so a plain substring
    // search would wrongly accept it.
    EXPECT_FALSE(device().hasExtension(first.substr(0, first.size() - 1)));
    EXPECT_FALSE(device().hasExtension("GL_NOT_an_extension"));
}

TEST_F(GLDevice, ClosingWithAPendingGLErrorReportsAndNeverThrows) {
    hudtest::Assets assets("gl_device_close");
    Tolvenhark::MiniHUD mini(assets.archives);
    // One frame with the mini HUD makes its texture, so the device is closed after real use and
    // not straight after creation.
    device().beginFrame();
    device().displayMiniHUD(mini);
    device().endFrame();
    glEnable(0x7FFF); // leaves GL_INVALID_ENUM behind
    ::testing::internal::CaptureStderr();
    // The device is destroyed here, inside the test, so that what it writes while closing falls
    // within the captured stderr.
    EXPECT_NO_THROW(mDevice.reset());
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("GL_INVALID_ENUM"), std::string::npos) << report;
}

// Prints the renderer into the test log, so that a golden mismatch can be told from a change of
// renderer. It fails only if the renderer has no name.
TEST_F(GLDevice, RendererOfTheGoldens) {
    // The goldens' README names the renderer they were made with.
    std::printf("renderer: %s\n", TestSupport::rendererString().c_str());
    EXPECT_FALSE(TestSupport::rendererString().empty());
}

} // namespace
