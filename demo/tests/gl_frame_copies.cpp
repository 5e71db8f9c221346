/*
 * Renders chains of effects in which Render2Texture copies what was drawn so far, CrashScene draws
 * that copy as flying tiles, and RadialBlur lays earlier frames over the current one. Within a
 * frame the order is fixed: begin a background, update the drawing effects, then the copying ones,
 * then finish and compare. Two globals tie the effects together: render_texture names the
 * capture's texture, and crashType, flipped by each crash trigger, picks the axis of the turn.
 */
#include "crashscene.h"
#include "radialblur.h"
#include "render2texture.h"
#include "twister.h"

#include "support_effects.h"

#include "tn_glinclude.h"

#include <cstdlib>

namespace {

using EffectTest::kOverSceneFrame;

// Two crashes at speed 1 (the tiles turn the other way about y), and the
// twister captured and shattered 0.3 s later, with m = 0.7.
void drawShatteredTwister(TwisterScene& twister, Render2Texture& capture, CrashScene& crash) {
    // Starting from crashType 0, the two crashes flip it to 1 and back to 0. The order of the
    // updates matters: the twister has to be in the frame before the capture copies it, and the
    // copy has to exist before the crash draws its tiles. At speed 1, m falls from 1 by 0.3 in 0.3
    // s.
    crash.executeTrigger(0.0f, "speed", "1");
    crash.executeTrigger(0.0f, "crash", "");
    crash.executeTrigger(0.0f, "crash", "");
    twister.update(1.0f, 0.0f, 0.0f);
    capture.update(0.3f, 0.0f, 0.0f);
    crash.update(0.3f, 0.0f, 0.0f);
}

// The frame copies read what the effects before them drew: the chains are
// render2texture then crash, and blur over whatever lies below it.
class FrameCopies : public EffectTest::EffectFrames {
protected:
    // crashType is a global that outlives the effects, and a crash flips it rather than setting
    // it. It is cleared on both sides of a test so that the axis depends on that test's triggers
    // alone.
    void SetUp() override {
        EffectFrames::SetUp();
        crashType = 0;
    }
    void TearDown() override {
        crashType = 0;
        EffectFrames::TearDown();
    }

    // The abyss, captured and shattered at the crash's local time.
    AM::Image crashOverAbyss(Render2Texture& capture, CrashScene& crash, float time) {
        beginOverScene("avgrund.xml", 13.0f);
        capture.update(time, 0.0f, 0.0f);
        crash.update(time, 0.0f, 0.0f);
        return finish();
    }

    AM::Image abyss() {
        beginOverScene("avgrund.xml", 13.0f);
        return finish();
    }
};

TEST_F(FrameCopies, Render2TextureDrawsNothing) {
    Render2Texture capture;
    setUp(capture);
    const AM::Image before = abyss();
    beginOverScene("avgrund.xml", 13.0f);
    capture.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(EffectTest::sameFrame(finish(), before));
}

// The same stored picture has to match at 0 and at 9 seconds: until a trigger comes, time does not
// move the tiles.
TEST_F(FrameCopies, CrashWithoutATriggerIsExplodedInEveryFrame) {
    Render2Texture capture;
    CrashScene crash;
    setUp(capture);
    setUp(crash);
    EXPECT_TRUE(
        matches(crashOverAbyss(capture, crash, 0.0f), "crash_exploded_over_avgrund", kOverSceneFrame));
    EXPECT_TRUE(
        matches(crashOverAbyss(capture, crash, 9.0f), "crash_exploded_over_avgrund", kOverSceneFrame));
}

TEST_F(FrameCopies, TilesFlyBackAndVanishHalfASecondAfterACrashAtSpeedTwo) {
    Render2Texture capture;
    CrashScene crash;
    setUp(capture);
    setUp(crash);
    // With speed 2, m is 1 - 2 * (time - 1): 0.8 at 1.1 s, 0.3 at 1.35 s and 0 at 1.5 s, where the
    // bare abyss must come through unchanged.
    crash.executeTrigger(0.0f, "speed", "2");
    crash.executeTrigger(1.0f, "crash", "");
    ASSERT_EQ(1, crashType);
    EXPECT_TRUE(matches(crashOverAbyss(capture, crash, 1.1f), "crash_about_x_over_avgrund", kOverSceneFrame));
    EXPECT_TRUE(
        matches(crashOverAbyss(capture, crash, 1.35f), "crash_returning_over_avgrund", kOverSceneFrame));
    const AM::Image back = crashOverAbyss(capture, crash, 1.5f);
    EXPECT_TRUE(EffectTest::sameFrame(back, abyss())) << "m = 0 draws nothing";
}

TEST_F(FrameCopies, TheFourthCrashTurnsAboutYAgain) {
    Render2Texture capture;
    CrashScene crash;
    setUp(capture);
    setUp(crash);
    crash.executeTrigger(0.0f, "speed", "2");
    // crashType goes 0, 1, 0, 1, 0. The crashes share one time, so at 1.1 s the tiles stand at m =
    // 0.8.
    for (int i = 0; i < 4; ++i)
        crash.executeTrigger(1.0f, "crash", "");
    ASSERT_EQ(0, crashType);
    EXPECT_TRUE(matches(crashOverAbyss(capture, crash, 1.1f), "crash_about_y_over_avgrund", kOverSceneFrame));
}

// Over a plain clear, the twister captured and shattered, and the state the
// crash leaves for the effects after it.
TEST_F(FrameCopies, TheTwisterShatteredOverAClear) {
    TwisterScene twister;
    Render2Texture capture;
    CrashScene crash;
    setUp(twister);
    setUp(capture);
    setUp(crash);
    beginOverClear(20, 30, 60);
    drawShatteredTwister(twister, capture, crash);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(2.0f, width);
    EXPECT_TRUE(matches(finish(), "crash_twister_over_clear"));
}

TEST_F(FrameCopies, SetupSeedsTheRandomNumbers) {
    CrashScene crash;
    // A seed other than setup's own goes in first. The next number has to equal the first one
    // after srand(38912), so setup must seed with that value and take no number afterwards.
    std::srand(1);
    setUp(crash);
    const int first = std::rand();
    std::srand(38912);
    EXPECT_EQ(std::rand(), first);
}

// Three frames of feedback over the abyss: each lays the last, zoomed, over the next.
TEST_F(FrameCopies, BlurZoomsThePictureOutOfItself) {
    RadialBlur blur;
    setUp(blur);
    blur.executeTrigger(0, "step", "0.06");
    blur.executeTrigger(0, "lowstep", "0.03");
    blur.executeTrigger(0, "amount", "0.8");
    for (int frame = 0; frame < 3; ++frame) {
        beginOverScene("avgrund.xml", 13.0f + 0.1f * frame);
        blur.update(0.1f * frame, 0.1f, 0.0f);
        const AM::Image shown = finish();
        // The two earlier frames are there to fill the feedback; the picture is compared once they
        // are in it.
        if (frame == 2) {
            EXPECT_TRUE(matches(shown, "blur_over_avgrund", kOverSceneFrame));
        }
    }
}

TEST_F(FrameCopies, BlurWithTheDefaultsDoublesTheZoomAndLeavesItsProjection) {
    TwisterScene twister;
    RadialBlur blur;
    setUp(twister);
    setUp(blur);
    EXPECT_FLOAT_EQ(2.05f, blur.zoom(0.0f));
    for (int frame = 0; frame < 2; ++frame) {
        beginOverClear(20, 30, 60);
        twister.update(0.5f + 0.05f * frame, 0.0f, 0.0f);
        blur.update(0.05f * frame, 0.05f, 0.0f);
        if (frame == 1) {
            GLdouble projection[16];
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            // gluPerspective(45, 4 / 3, 1, 100): -(far + near) / (far - near) and
            // -2 far near / (far - near) in the third column.
            EXPECT_NEAR(-101.0 / 99.0, projection[10], 1e-6);
            EXPECT_NEAR(-200.0 / 99.0, projection[14], 1e-6);
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            EXPECT_FALSE(glIsEnabled(GL_BLEND));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        }
        const AM::Image shown = finish();
        if (frame == 1) {
            EXPECT_TRUE(matches(shown, "blur_twister_over_clear"));
        }
    }
}

using FrameCopiesAfterContextLoss = EffectTest::EffectFramesLosingContext;

TEST_F(FrameCopiesAfterContextLoss, TheCaptureAndTheBlurAreMadeAgain) {
    // FrameCopies' SetUp does not run for this fixture, so the test clears crashType itself, here
    // and at its end.
    crashType = 0;
    TwisterScene twister;
    Render2Texture capture;
    CrashScene crash;
    RadialBlur blur;
    setUp(twister);
    setUp(capture);
    setUp(crash);
    setUp(blur);
    loseContext();
    // The names must be dead before the drawing starts; otherwise the checks after it would pass
    // on objects that were never lost.
    EXPECT_FALSE(glIsTexture(render_texture));
    EXPECT_FALSE(glIsTexture(blur.texture));
    EXPECT_FALSE(glIsList(blur.list));

    beginOverClear(20, 30, 60);
    drawShatteredTwister(twister, capture, crash);
    EXPECT_TRUE(glIsTexture(render_texture));
    EXPECT_TRUE(matches(finish(), "crash_twister_over_clear"));

    // The stored pictures are those of the tests without a loss, so the remade objects must give
    // the same result. The blur gets two frames because its feedback has to be filled again.
    for (int frame = 0; frame < 2; ++frame) {
        beginOverClear(20, 30, 60);
        twister.update(0.5f + 0.05f * frame, 0.0f, 0.0f);
        blur.update(0.05f * frame, 0.05f, 0.0f);
        const AM::Image shown = finish();
        if (frame == 1) {
            EXPECT_TRUE(matches(shown, "blur_twister_over_clear"));
        }
    }
    EXPECT_TRUE(glIsTexture(blur.texture));
    EXPECT_TRUE(glIsList(blur.list));
    crashType = 0;
}

} // namespace
