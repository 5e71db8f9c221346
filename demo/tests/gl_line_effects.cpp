/*
 * Draws the Lighting and LinesScene effects and checks their pictures, the GL state they leave and
 * how many random numbers the scratches take. The pictures repeat because rand is seeded at a
 * known point: for Lighting at setup, for LinesScene just before update, which takes its numbers
 * anew in each frame. One test predicts the place and shade of a single scratch from the seed
 * instead of comparing a stored picture.
 */
#include "lighting.h"
#include "lines.h"

#include "support_effects.h"
#include "support_random.h"

#include <algorithm>

namespace {

using EffectTest::kOverSceneFrame;

const unsigned kSeed = 38912;

class LineEffects : public EffectTest::EffectFrames {};

TEST_F(LineEffects, LightningFlickersAsItsPhasesAdvance) {
    Lighting lighting;
    setUpSeeded(lighting, kSeed);
    beginOverClear(0, 0, 0);
    lighting.update(0.0f, 0.0f, 0.0f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(3.0f, width) << "the last bolt's width stays set";
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(GL_ONE, destination) << "blending stays additive";
    for (GLenum cap : {GL_TEXTURE_2D, GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE})
        EXPECT_FALSE(glIsEnabled(cap)) << cap;
    EXPECT_TRUE(matches(finish(), "lighting_start"));

    beginOverClear(0, 0, 0);
    lighting.updateSpline(0.0f, "mod", 0.0f);
    // The phases carry over from frame to frame, so the three frames have to be drawn in this
    // order, each 0.5 s after the last.
    lighting.update(0.5f, 0.5f, 0.0f);
    EXPECT_TRUE(matches(finish(), "lighting_mod0"));

    lighting.updateSpline(0.0f, "mod", 30.0f);
    lighting.updateSpline(0.0f, "alpha", 20.0f);
    beginOverScene("katedral.xml", 12.0f);
    lighting.update(1.0f, 0.5f, 0.0f);
    EXPECT_TRUE(matches(finish(), "lighting_over_cathedral", kOverSceneFrame));
}

TEST_F(LineEffects, LinesScratchDarkAtRandomPlacesEveryFrame) {
    LinesScene lines;
    setUp(lines);
    beginOverClear(200, 190, 170);
    std::srand(kSeed);
    lines.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "lines_100"));

    lines.executeTrigger(0.0f, "count", "12");
    lines.updateSpline(0.0f, "alpha", 20.0f);
    beginOverScene("avgrund.xml", 13.0f);
    std::srand(kSeed + 1);
    lines.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "lines_12_over_abyss", kOverSceneFrame));
}

TEST_F(LineEffects, LinesDrawOneRandomNumberForEachScratch) {
    LinesScene lines;
    setUp(lines);
    for (int count : {0, 1, 100, 350}) {
        lines.count = count;
        beginOverClear();
        EXPECT_EQ(count, EffectTest::randCallsOf(
                             kSeed, [&] { lines.update(0, 0, 0); }, 1000));
        finish();
    }
}

TEST_F(LineEffects, AScratchOfAlphaOneDarkensByFourTenthsWhereTheRandomNumberPutsIt) {
    LinesScene lines;
    setUp(lines);
    lines.count = 1;
    // The spline value counts in tenths, so 10 is alpha 1. The scratch then leaves 0.6 of the
    // white below it: 255 * 0.6 = 153, the shade expected further down.
    lines.updateSpline(0.0f, "alpha", 10.0f);
    beginOverClear(255, 255, 255);
    std::srand(kSeed);
    lines.update(0.0f, 0.0f, 0.0f);
    const AM::Image frame = finish();
    // The first number after the seed, scaled to the 800 columns, is the scratch's place: 0.5
    // would put it at column 400.
    const float x = EffectTest::unitRandoms(kSeed, 1)[0] * 800.0f;
    const unsigned char* row = frame->getData() + 300 * 800 * 4;
    int darkest = 255, at = -1;
    // The strict comparison keeps the leftmost of equally dark columns, which the tolerance of 3
    // pixels allows for. If no column is darker than 255, at stays -1.
    for (int column = 0; column < 800; ++column)
        if (row[column * 4 + 2] < darkest) {
            darkest = row[column * 4 + 2];
            at = column;
        }
    EXPECT_NEAR(153, darkest, 1);
    EXPECT_NEAR(x, at, 3.0f);
}

TEST_F(LineEffects, LinesWithCountZeroDrawNothingButLeaveTexturingDepthAndLightingOn) {
    LinesScene lines;
    setUp(lines);
    lines.executeTrigger(0.0f, "count", "0");
    beginOverClear();
    // Read in the same frame, after the clear, so that update alone lies between the two pictures.
    // The comparison covers all 800 * 600 * 4 bytes, alpha included.
    const AM::Image before = readFrame();
    lines.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    const AM::Image after = finish();
    EXPECT_TRUE(std::equal(before->getData(), before->getData() + 800 * 600 * 4, after->getData()));
}

} // namespace
