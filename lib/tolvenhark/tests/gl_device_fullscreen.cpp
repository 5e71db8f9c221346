// The full-screen switch: textures given up and rebuilt around the new video
// mode, HUD textures made again when next drawn; also after the GL context was
// really replaced, which SDL does not do under Xvfb on its own.
#include "support_hud.h"

#include "tn_device_sdl3d.h"
#include "tn_minihud.h"
#include "ts_golden.h"
#include "ts_gltest.h"

#include "pk_texturemanager.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstring>
#include <exception>

namespace {

// A device whose video mode can never be set, which brings setFullscreen onto its failure path
// whatever the display supports.
class NoModeDevice : public Tolvenhark::DeviceSDL3D {
protected:
    bool switchVideoMode(bool) override { return false; }
};

// A 2 x 2 picture: red, green / blue, white (B, G, R, A).
const unsigned char kPicture[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};

// Holds the checks that are run around a switch. A derived fixture can replace the device through
// createDevice and run the same checks with it.
class FullscreenSwitch : public TestSupport::GLDeviceTest {
protected:
    // Stretches the 2 x 2 texture over the whole window and reads the colours back. A texture that
    // has a name but lost its content would fail here.
    void checkTextureDraws(const Pelkar::Texture& texture) {
        device().beginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_TEXTURE_2D);
        texture.bind();
        // White leaves the texture's colours unchanged when the two are multiplied. The frame's
        // starting colour has alpha 0.5, so it is set explicitly.
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        // Texture row 0 goes to the top edge, y = 1, so the picture's first row appears at the top
        // of the window.
        glTexCoord2f(0, 0);
        glVertex2f(-1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glEnd();
        texture.unbind();
        AM::Image frame = endFrameAndCapture();
        const unsigned char* p = frame->getData();
        const auto at = [&](int x, int y) { return p + (static_cast<size_t>(y) * 800 + x) * 4; };
        // Each point is the middle of a window quarter, which is also the middle of a texel, so
        // filtering hardly mixes in the neighbours. Three bytes are compared, B, G and R. Alpha is
        // left out, and each pixel starts four bytes after the last.
        EXPECT_EQ(std::memcmp(at(200, 150), kPicture + 0, 3), 0) << "top left";
        EXPECT_EQ(std::memcmp(at(600, 150), kPicture + 4, 3), 0) << "top right";
        EXPECT_EQ(std::memcmp(at(200, 450), kPicture + 8, 3), 0) << "bottom left";
        EXPECT_EQ(std::memcmp(at(600, 450), kPicture + 12, 3), 0) << "bottom right";
    }

    // Draws the mini HUD in a frame of its own, which makes its texture if the device has none.
    void drawHuds(Tolvenhark::MiniHUD& mini) {
        device().beginFrame();
        device().displayMiniHUD(mini);
        device().endFrame();
    }

    // Goes to full screen and back, checking textures and HUDs before and after each step. The
    // ASSERT macros leave only this function, and the calling test then goes on.
    void switchAndBack() {
        // The running test's name keeps the asset folders of the tests that share this function
        // apart.
        hudtest::Assets assets(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(TestSupport::writePng(assets.folder + "four.png", kPicture, 2, 2));
        Pelkar::TextureManager* textures = device().getTextureManager();
        ASSERT_NE(textures, nullptr);
        textures->setArchiveManager(&assets.archives);
        Tolvenhark::MiniHUD mini(assets.archives);
        {
            // The inner block ends the texture handle's life before the archive manager is taken
            // from the texture manager.
            Pelkar::Texture texture = textures->loadTexture(
                "four.png", Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D), "");
            checkTextureDraws(texture);
            for (bool fullscreen : {true, false}) {
                // The mini HUD is drawn first so that its texture exists. Otherwise the 0 expected
                // after the switch would prove nothing.
                drawHuds(mini);
                ASSERT_NE(device().getMiniHudTexture(), 0u);
                device().setFullscreen(fullscreen);
                EXPECT_EQ(device().isFullscreen(), fullscreen);
                EXPECT_EQ(device().getMiniHudTexture(), 0u) << "made again when next drawn";
                EXPECT_EQ(device().getHudTexture(), 0u);
                EXPECT_NE(texture.getSortableID(), 0) << "rebuilt from its picture";
                // The sortable ID is the GL texture name. The same handle must have a live one
                // again, without another call to loadTexture.
                EXPECT_TRUE(glIsTexture(static_cast<GLuint>(texture.getSortableID())));
                checkTextureDraws(texture);
                // The canvas is clean, so the texture made by the next drawing comes from its
                // absence and not from the dirty flag.
                EXPECT_FALSE(mini.mDirty);
                drawHuds(mini);
                EXPECT_NE(device().getMiniHudTexture(), 0u);
                EXPECT_TRUE(device().hasExtension(
                    std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
                        .substr(0, std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
                                       .find(' '))));
            }
        }
        // The archives belong to this function while the texture manager belongs to the device and
        // lives on, so its pointer is cleared before they are destroyed.
        textures->setArchiveManager(nullptr);
    }
};

TEST_F(FullscreenSwitch, ToFullscreenAndBack) {
    switchAndBack();
}

// Where the context survives a switch, objects made outside the texture manager
// survive with it, and the generation says so.
TEST_F(FullscreenSwitch, AContextThatSurvivesKeepsItsGeneration) {
    const unsigned generation = device().getContextGeneration();
    EXPECT_NE(generation, 0u);
    GLuint own = 0;
    glGenTextures(1, &own);
    // glGenTextures only reserves a name. It becomes a texture for glIsTexture when it is first
    // bound.
    glBindTexture(GL_TEXTURE_2D, own);
    glBindTexture(GL_TEXTURE_2D, 0);
    device().setFullscreen(true);
    device().setFullscreen(false);
    EXPECT_TRUE(glIsTexture(own));
    EXPECT_EQ(device().getContextGeneration(), generation);
    glDeleteTextures(1, &own);
}

// Runs the same checks on a device that replaces its GL context on a switch.
class FullscreenAfterContextLoss : public FullscreenSwitch {
protected:
    Tolvenhark::DeviceSDL3D* createDevice() override { return new TestSupport::ContextLosingDevice(); }
};

TEST_F(FullscreenAfterContextLoss, TexturesAndHudsAreRebuiltInTheNewContext) {
    // A texture of the old context that nobody rebuilds must be gone afterwards,
    // or the context was not replaced at all.
    GLuint stranger = 0;
    glGenTextures(1, &stranger);
    glBindTexture(GL_TEXTURE_2D, stranger);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(glIsTexture(stranger));
    const unsigned generation = device().getContextGeneration();
    // The switch itself is what counts here, not the mode: asking for false must already replace
    // the context.
    device().setFullscreen(false);
    EXPECT_FALSE(glIsTexture(stranger)) << "the context survived the switch";
    const unsigned replaced = device().getContextGeneration();
    EXPECT_NE(replaced, generation) << "a new context is a new generation";
    // The full round runs in the replaced context, and the generation must then differ from the
    // one noted just before it.
    switchAndBack();
    EXPECT_NE(device().getContextGeneration(), replaced) << "every replacement counts";
}

class FullscreenWithoutVideoMode : public TestSupport::GLDeviceTest {
protected:
    Tolvenhark::DeviceSDL3D* createDevice() override { return new NoModeDevice(); }
};

TEST_F(FullscreenWithoutVideoMode, FailsWithPlainErrorAndTexturesStayDispatched) {
    hudtest::Assets assets("fullscreen_no_mode");
    ASSERT_TRUE(TestSupport::writePng(assets.folder + "four.png", kPicture, 2, 2));
    Pelkar::TextureManager* textures = device().getTextureManager();
    textures->setArchiveManager(&assets.archives);
    Pelkar::Texture texture = textures->loadTexture(
        "four.png", Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D), "");
    ::testing::internal::CaptureStderr();
    // The failure reaches the caller as an exception, and the reason is also written to stderr,
    // which is being captured.
    EXPECT_THROW(device().setFullscreen(true), std::exception);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Video mode set failed: "), std::string::npos) << report;
    EXPECT_FALSE(device().isFullscreen());
    // Textures are given up before the mode is set, and a failed switch does not rebuild them: the
    // handle remains but its ID is 0.
    EXPECT_EQ(texture.getSortableID(), 0);
}

} // namespace
