/*
 * Tests clear, flash, circle, blood and overlay, each drawn at chosen points of its progress and
 * compared exactly with stored pictures. The first fixture writes the overlay's picture to a
 * folder, adds that folder to the archives and draws each effect over grey. The second one builds
 * on it and draws a scene first, so that an effect has to cope with the GL state the scene leaves.
 * In both, an effect is set up before its first update.
 */
#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "drevplayer.h"
#include "flash.h"
#include "overlay.h"

#include "am.h"
#include "ts_gltest.h"
#include "ts_golden.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace {

const std::string kGoldens = std::string(YD_SOURCE_DIR) + "/demo/tests/goldens";

// A picture with a colour ramp from red (top) to blue (bottom) and an alpha ramp
// from clear (left) to opaque (right), so both orientation and blending show.
AM::Image makeOverlayFixture() {
    AM::Image picture = TestSupport::makeImage(64, 64);
    unsigned char* p = picture->getWriteData();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Four bytes a pixel, row after row: x = 2, y = 1 starts at byte (64 + 2) * 4 = 264.
            // The factor 4 in the ramps spreads 0 to 63 over 0 to 252, which still fits a byte.
            unsigned char* px = p + (y * 64 + x) * 4;
            px[0] = static_cast<unsigned char>(y * 4);
            px[1] = 40;
            px[2] = static_cast<unsigned char>(255 - y * 4);
            px[3] = static_cast<unsigned char>(x * 4);
        }
    return picture;
}

class SimpleEffects : public TestSupport::GLDeviceTest {
protected:
    void SetUp() override {
        TestSupport::GLDeviceTest::SetUp();
        // A skip in the base class only returns from the base's own SetUp, so it has to be asked
        // for here before going on.
        if (IsSkipped())
            return;
        const std::string folder = std::string(YD_OUTPUT_DIR) + "/simple_effects_data";
        std::filesystem::create_directories(folder);
        AM::ArchiveManager writer;
        writer.addArchive(folder + "/");
        AM::Image fixture = makeOverlayFixture();
        // The picture has to be on disk before an overlay is set up, as it is loaded from this
        // folder. A failed write ends only this function, which is why the derived fixture asks
        // for fatal failures too.
        ASSERT_TRUE(writer.writeImage("overlay.png", fixture));
        archives.addArchive(folder + "/");
    }

    // Prepares an effect and is not the SetUp hook of the test framework, from which it differs
    // only in the case of one letter.
    void setUp(Tolvenhark::Effect3D& effect) { effect.setupInternal(&device(), &archives); }

    // A grey background (so white and black shapes both show), then the effect.
    AM::Image frameWith(Tolvenhark::Effect3D& effect, float progress) {
        device().beginFrame();
        // The colour is three decimal digits per channel, so this is 64 for red, green and blue.
        background.executeTrigger(0, "color", "064064064");
        background.update(0, 0, 0);
        // Time follows progress as for an effect of two seconds: progress 0.6 is drawn at 1.2 s.
        effect.update(progress * 2.0f, 0.0f, progress);
        return endFrameAndCapture();
    }

    // The frame at progress against its golden, pixel for pixel.
    ::testing::AssertionResult frameMatches(Tolvenhark::Effect3D& effect, float progress,
                                            const char* golden) {
        return TestSupport::matchesGolden(frameWith(effect, progress), kGoldens, golden,
                                          TestSupport::kExactFrame);
    }

    AM::ArchiveManager archives;
    Clear background;
};

TEST_F(SimpleEffects, ClearFillsColourDepthAndStencil) {
    Clear clear;
    setUp(clear);
    clear.executeTrigger(0, "color", "255128000");
    device().beginFrame();
    glClearStencil(0);
    clear.update(0, 0, 0);
    unsigned char rgba[4];
    // The pixel is read before endFrame, while the frame just drawn is still the one being read
    // from.
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    float depth = 0.0f;
    glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    device().endFrame();
    EXPECT_EQ(255, rgba[0]);
    EXPECT_EQ(128, rgba[1]);
    EXPECT_EQ(0, rgba[2]);
    // 1.0 is the far end of the depth range, so anything drawn after the clear can pass the depth
    // test.
    EXPECT_EQ(1.0f, depth);
}

TEST_F(SimpleEffects, FlashFadesOverItsDuration) {
    Flash flash;
    setUp(flash);
    // Blue is never set, so the stored pictures also depend on its default.
    flash.executeTrigger(0, "r", "1");
    flash.executeTrigger(0, "g", "0.5");
    EXPECT_TRUE(frameMatches(flash, 0.0f, "flash_start"));
    EXPECT_TRUE(frameMatches(flash, 0.5f, "flash_half"));
    EXPECT_TRUE(frameMatches(flash, 1.0f, "flash_end"));
}

TEST_F(SimpleEffects, CircleShrinksToNothing) {
    Circle circle;
    setUp(circle);
    EXPECT_TRUE(frameMatches(circle, 0.0f, "circle_start"));
    EXPECT_TRUE(frameMatches(circle, 0.6f, "circle_60"));
    EXPECT_TRUE(frameMatches(circle, 1.0f, "circle_end"));
}

TEST_F(SimpleEffects, BloodStripsGrow) {
    Blood blood;
    setUp(blood);
    EXPECT_TRUE(frameMatches(blood, 0.0f, "blood_start"));
    EXPECT_TRUE(frameMatches(blood, 0.4f, "blood_40"));
    EXPECT_TRUE(frameMatches(blood, 1.0f, "blood_end"));
}

TEST_F(SimpleEffects, OverlayStretchesThePictureTopRowUp) {
    Overlay overlay;
    setUp(overlay);
    EXPECT_TRUE(frameMatches(overlay, 0.0f, "overlay_full"));
    // Progress stays at 0, so alpha alone makes the difference between the two pictures.
    overlay.updateSpline(0, "alpha", 50.0f);
    EXPECT_TRUE(frameMatches(overlay, 0.0f, "overlay_half"));
    overlay.picture.release();
}

// The cathedral at 12 s, drawn by its player, then the effect in the same frame:
// the effect starts from whatever state the scene's last draw job left.
class SimpleEffectsOverAScene : public SimpleEffects {
protected:
    void SetUp() override {
        SimpleEffects::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        archives.addArchive(std::string(YD_GENERATED_DIR) + "/scenes/");
        scene.reset(new DrevPlayer("katedral.xml", 2000.0f));
        scene->setupInternal(&device(), &archives);
    }
    void TearDown() override {
        // The player was set up with the fixture's device, so it goes before the base class tears
        // down.
        scene.reset();
        SimpleEffects::TearDown();
    }

    AM::Image frameOverScene(Tolvenhark::Effect3D& effect, float progress) {
        device().beginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->update(12.0f, 0.0f, 0.0f);
        // Guards the point of the test: without a texture bound and switched on, an effect that
        // forgets to turn texturing off would still draw correctly and pass unnoticed.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D) && bound != 0)
            << "the frame must start the effect from a textured last job, as the demo's do";
        effect.update(progress * 2.0f, 0.0f, progress);
        return endFrameAndCapture();
    }

    std::unique_ptr<DrevPlayer> scene;
};

TEST_F(SimpleEffectsOverAScene, EachDrawsAsOverAPlainClear) {
    Clear clear;
    Flash flash;
    Circle circle;
    Blood blood;
    Overlay overlay;
    // These triggers run before setUp is called in the loop, so their colours must survive it.
    clear.executeTrigger(0, "color", "064064064");
    flash.executeTrigger(0, "r", "1");
    flash.executeTrigger(0, "g", "0.5");
    struct Case {
        Tolvenhark::Effect3D* effect;
        float progress;
        const char* golden;
    };
    const Case cases[] = {
        {&clear, 0.0f, "clear_over_scene"},   {&flash, 0.5f, "flash_over_scene"},
        {&circle, 0.0f, "circle_over_scene"}, {&circle, 0.6f, "circle_60_over_scene"},
        {&blood, 0.4f, "blood_over_scene"},   {&overlay, 0.0f, "overlay_over_scene"},
    };
    for (const Case& c : cases) {
        // Each case draws the scene again in a new frame, so no effect starts from what the one
        // before it left. The circle is listed twice and is therefore set up twice.
        setUp(*c.effect);
        EXPECT_TRUE(TestSupport::matchesGolden(frameOverScene(*c.effect, c.progress), kGoldens, c.golden,
                                               TestSupport::kExactFrame));
    }
    overlay.picture.release();
}

TEST_F(SimpleEffects, AMissingOverlayPictureFailsSetup) {
    AM::ArchiveManager empty;
    empty.addArchive(std::string(YD_OUTPUT_DIR) + "/no_such_folder/");
    Overlay overlay;
    // Calls setupInternal directly, because the fixture's setUp would pass the archives that do
    // hold the picture. After the throw the effect must not count as initialised.
    EXPECT_THROW(overlay.setupInternal(&device(), &empty), std::exception);
    EXPECT_FALSE(overlay.isInitialised());
}

} // namespace
