#include "cubes.h"
#include "infinity.h"

#include "support_effects.h"
#include "support_random.h"

namespace {

using EffectTest::kOverSceneFrame;

class GeometryEffects : public EffectTest::EffectFrames {
protected:
    void SetUp() override {
        EffectTest::EffectFrames::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setUp(cubes);
        cubes.updateSpline(0, "alpha", 10.0f);
        cubes.updateSpline(0, "explode", 14.0f);
    }

    // The cubes at a time and level, their outlines' trembling seeded.
    void drawCubes(float time, int level) {
        cubes.level = level;
        std::srand(11);
        cubes.update(time, 1.0f / 60, 0.0f);
    }

    Cubes cubes;
};

TEST_F(GeometryEffects, CubesStepOneLevelFinerOnEveryTrigger) {
    // The finer levels need a larger alpha to show: it is taken down by the level.
    struct {
        float time;
        int level;
        float alpha, explode, zoom;
        const char* golden;
    } const frames[] = {{0.7f, 0, 10.0f, 14.0f, 0.0f, "cubes_level0"},
                        {1.2f, 2, 10.0f, 14.0f, 0.0f, "cubes_level2"},
                        {2.5f, 4, 17.0f, 30.0f, -4.0f, "cubes_level4"}};
    for (const auto& f : frames) {
        cubes.updateSpline(0, "alpha", f.alpha);
        cubes.updateSpline(0, "explode", f.explode);
        cubes.updateSpline(0, "zoom", f.zoom);
        beginOverClear(10, 10, 20);
        drawCubes(f.time, f.level);
        EXPECT_TRUE(matches(finish(), f.golden)) << f.golden;
    }
    cubes.updateSpline(0, "zoom", 1.0f);
    cubes.updateSpline(0, "bounce", 0.3f);
    beginOverScene("katedral.xml", 12.0f);
    drawCubes(3.0f, 1);
    EXPECT_TRUE(matches(finish(), "cubes_level1_over_cathedral", kOverSceneFrame));
}

TEST_F(GeometryEffects, CubesDrawEightToTheLevelThenNothing) {
    for (int level = 0; level <= 6; ++level) {
        const int drawn = level <= Cubes::kFinestDepth ? 1 << (3 * level) : 0;
        beginOverClear();
        cubes.level = level;
        // Each drawn cube trembles by three random angles.
        EXPECT_EQ(3 * drawn, EffectTest::randCallsOf(
                                 3, [&] { cubes.update(0.5f, 0, 0); }, 20000))
            << level;
        const AM::Image frame = finish();
        if (level > Cubes::kFinestDepth) {
            const unsigned char* p = frame->getData();
            EXPECT_EQ(64, p[(300 * 800 + 400) * 4]) << "nothing drawn at level " << level;
        }
    }
}

TEST_F(GeometryEffects, CubesLeaveGreaterDepthAdditiveBlendingAndWideLines) {
    beginOverClear();
    drawCubes(0.0f, 0);
    GLint depth = 0, source = 0, destination = 0;
    GLfloat width = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depth);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(GL_GREATER, depth);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, source);
    EXPECT_EQ(GL_ONE, destination);
    EXPECT_EQ(3.0f, width);
    finish();
}

TEST_F(GeometryEffects, InfinityFliesThroughTheLattice) {
    Infinity infinity;
    setUp(infinity);
    struct {
        float position, time;
        const char* golden;
    } const frames[] = {{0.0f, 0.0f, "infinity_start"}, {2.5f, 4.0f, "infinity_4s"}};
    for (const auto& f : frames) {
        Infinity::mytime = f.position;
        beginOverClear(0, 0, 0);
        infinity.update(f.time, 0.0f, 0.0f);
        EXPECT_TRUE(matches(finish(), f.golden)) << f.golden;
    }
    Infinity::mytime = 1.0f;
    beginOverScene("katedral.xml", 12.0f);
    infinity.update(9.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "infinity_over_cathedral", kOverSceneFrame));
}

TEST_F(GeometryEffects, InfinityMovesItsFlightPositionAndLeavesLessDepth) {
    Infinity infinity;
    setUp(infinity);
    Infinity::mytime = 3.0f;
    beginOverClear();
    infinity.update(1.0f, 0.1f, 0.0f);
    EXPECT_NEAR(0.98f, Infinity::mytime, 1e-5f);
    GLint depth = 0;
    GLfloat width = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depth);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(GL_LESS, depth);
    EXPECT_EQ(3.0f, width);
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    finish();
    // A restart of the effect does not start the flight over.
    infinity.resetTriggers();
    EXPECT_NEAR(0.98f, Infinity::mytime, 1e-5f);
    // A stall of an hour costs one remainder, not a million subtractions.
    beginOverClear();
    infinity.update(1.0f, 3600.0f, 0.0f);
    EXPECT_GE(Infinity::mytime, 0.0f);
    EXPECT_LT(Infinity::mytime, Infinity::kPeriod);
    finish();
}

} // namespace
