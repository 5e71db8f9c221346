/*
 * Draws the twister effect over a plain background and over a scene, compares the frames with
 * goldens, and checks the projection and enables it leaves behind. The fixture's helper draws one
 * complete frame for a given time, so a test can ask for several in a row from one object. The
 * last test uses a fixture that can lose the GL context, to see that drawing makes the texture
 * again.
 */
#include "twister.h"

#include "support_effects.h"

#include "tn_glinclude.h"

namespace {

using EffectTest::EffectFrames;

class TwisterFrames : public EffectFrames {
protected:
    AM::Image overClear(TwisterScene& twister, float time) {
        beginOverClear(40, 48, 72);
        twister.update(time, 0.0f, 0.0f);
        return finish();
    }
};

TEST_F(TwisterFrames, FiveCelShadedTwistersThatBendWithTime) {
    TwisterScene twister;
    setUp(twister);
    EXPECT_TRUE(matches(overClear(twister, 0.0f), "twister_start"));
    EXPECT_TRUE(matches(overClear(twister, 2.5f), "twister_bent"));
    twister.updateSpline(0, "speed", 0.0f);
    EXPECT_TRUE(matches(overClear(twister, 2.5f), "twister_start"))
        << "at speed 0 it keeps the shape of time 0";
}

TEST_F(TwisterFrames, OverTheCathedral) {
    TwisterScene twister;
    setUp(twister);
    beginOverScene("katedral.xml", 14.0f);
    twister.update(1.2f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "twister_over_katedral", EffectTest::kOverSceneFrame));
}

// The effects drawn after it see its projection, with the near plane at 1, and
// the enables it leaves.
TEST_F(TwisterFrames, LeavesItsProjectionAndEnables) {
    TwisterScene twister;
    setUp(twister);
    beginOverClear();
    twister.update(1.0f, 0.0f, 0.0f);
    GLdouble projection[16], expected[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The expected matrix is built by GL itself, so both sides go through the same rounding and
    // can be compared closely. The aspect is the float 1.3333334f because 4.0 / 3.0 in double
    // would differ in the later digits. Push and pop put the effect's own projection back.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 1.3333334f, 1.0, 100.0);
    glGetDoublev(GL_PROJECTION_MATRIX, expected);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(expected[i], projection[i]) << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    for (GLenum on : {GL_CULL_FACE, GL_COLOR_MATERIAL, GL_LIGHTING, GL_TEXTURE_2D, GL_DEPTH_TEST})
        EXPECT_TRUE(glIsEnabled(on)) << on;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    finish();
}

using TwisterAfterContextLoss = EffectTest::EffectFramesLosingContext;

TEST_F(TwisterAfterContextLoss, TheRampIsMadeAgain) {
    TwisterScene twister;
    setUp(twister);
    loseContext();
    // The old texture name must be dead before the update; otherwise the check after it would pass
    // without anything having been made again.
    EXPECT_FALSE(glIsTexture(dovik64k::cellshadeTexture));
    beginOverClear(40, 48, 72);
    twister.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(glIsTexture(dovik64k::cellshadeTexture));
    EXPECT_TRUE(matches(finish(), "twister_start"));
}

} // namespace
