/*
 * Draws Cubes and Infinity and compares their frames with stored pictures and with the slow
 * box-by-box drawing in Reference. For the second comparison a frame is drawn twice from the same
 * state, once by the effect's update and once by Reference, and the pixels must be equal; so the
 * cubes' random numbers are reseeded and Infinity::mytime, a static, is set again before each
 * draw. Other tests check how many random numbers are taken, which GL state stays behind and how
 * the flight position wraps.
 */
#include "box.h"
#include "cubes.h"
#include "infinity.h"
#include "effectrandom.h"

#include "support_effects.h"
#include "support_random.h"

#include "tn_glinclude.h"

#include <cmath>

namespace {

using EffectTest::kOverSceneFrame;

// The boxes as the effects are written down: every box's faces and its
// outline in draws of their own, the outline as six line loops. The effects
// send them layer by layer and must give the very same pixels.
namespace Reference {

void faces(float x, float y, float z, float half) {
    Box::Corner c[Box::kCorners];
    Box::faceCorners(x, y, z, half, c);
    glBegin(GL_QUADS);
    for (const Box::Corner& corner : c)
        glVertex3f(corner.x, corner.y, corner.z);
    glEnd();
}

// Face f owns corners 4f to 4f + 3, so face 2 takes 8 to 11, and GL_LINE_LOOP closes each outline
// by itself. That makes 24 segments in a box. Under additive blending a segment drawn twice is
// brighter than one drawn once, so the number of segments counts.
void outline(float x, float y, float z, float half) {
    Box::Corner c[Box::kCorners];
    Box::outlineCorners(x, y, z, half, c);
    for (int face = 0; face < 6; ++face) {
        glBegin(GL_LINE_LOOP);
        for (int i = 4 * face; i < 4 * face + 4; ++i)
            glVertex3f(c[i].x, c[i].y, c[i].z);
        glEnd();
    }
}

// Goes down to the children first and draws a cube when its depth equals the chosen level: level 0
// draws the root, level 2 its 64 grandchildren. Children are read only while depth is below
// kFinestDepth, and a level beyond that matches no depth, so nothing is drawn. The order of the
// walk also decides which cube gets which random numbers.
void cube(const Cubes& cubes, const Cubes::cube& c, int depth) {
    if (depth < Cubes::kFinestDepth)
        for (int i = 0; i < 8; ++i)
            cube(cubes, c.children[i], depth + 1);
    if (depth != cubes.level)
        return;
    const Cubes::Placement p = cubes.placement(c, depth);
    glEnable(GL_DEPTH_TEST);
    // GL_ALWAYS lets the face fragments pass yet still writes their depth, which would not happen
    // with the depth test off. The outline then passes under GL_GREATER where it lies behind the
    // depth stored there.
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(0.2f, 0.2f, 0.2f, p.faceAlpha);
    faces(p.x, p.y, p.z, p.half);
    glLineWidth(3);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glColor4f(1, 1, 1, p.outlineAlpha);
    glPushMatrix();
    // Three statements fix the order in which the numbers are taken. The corners already hold the
    // box's position, so the turn is about the origin of the whole group and moves outer boxes
    // further.
    glRotatef(randomUnitf(), 1, 0, 0);
    glRotatef(randomUnitf(), 0, 1, 0);
    glRotatef(randomUnitf(), 0, 0, 1);
    outline(p.x, p.y, p.z, 1.001f * p.half);
    glPopMatrix();
}

void cubes(const Cubes& cubes, float time) {
    glLoadIdentity();
    glTranslatef(0, -cubes.bounce, -4.5f + cubes.zoom);
    glRotatef(40 * time, 0, 1, 1);
    glRotatef(60 * time, 0, 1, 0);
    glRotatef(21 * time, 1, 0, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    cube(cubes, cubes.root, 0);
}

// Every one of the 2197 boxes, at the flight position as it stands.
void infinity(const Infinity& lattice, float time) {
    glLoadIdentity();
    // The angles are worked out in double and narrowed last. Float arithmetic could round
    // differently, and the frames have to agree to the pixel.
    const double t = time;
    glRotatef(static_cast<float>(20 * std::cos(t)), 0, 1, 1);
    glRotatef(static_cast<float>(25 * std::sin(t)), 0, 1, 0);
    glRotatef(static_cast<float>(10 * std::sin(std::cos(t / 14))), 1, 0, 0);
    glTranslatef(static_cast<float>(3 * std::sin(t) + 1), static_cast<float>(0.5 * std::cos(2 * t) + 1.25),
                 -13 - Infinity::mytime);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (int i = 0; i < Infinity::kPoints; ++i) {
        const Infinity::point& p = lattice.points[i];
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float dz = p.z - Infinity::mytime;
        // Brightness falls with distance: 9 at distance 0, 4 at 7 and 0 at 12.6. At 7, red is
        // 0.0638 * 4, about 0.26; beyond 12.6 the colours are negative and GL clamps them to
        // black.
        const float b = static_cast<float>(9 - std::sqrt(p.x * p.x + p.y * p.y + dz * dz) / 1.4);
        glColor4f(0.0638f * b, 0.0512f * b, 0.05f * b, 1);
        faces(p.x, p.y, p.z, 0.7f);
        glLineWidth(3);
        glDepthFunc(GL_LESS);
        // The outline fades as the flight goes on. At z = 0, alpha runs from 1 to 0 while mytime
        // goes from 0 to kPeriod; at z = -6 it starts at 0. GL clamps values outside 0 to 1.
        glColor4f(0.2f, 0.2f, 0.2f, (p.z + 6) / 6 - Infinity::mytime / Infinity::kPeriod);
        glPushMatrix();
        outline(p.x, p.y, p.z, 0.7007f);
        glPopMatrix();
    }
}

} // namespace Reference

class GeometryEffects : public EffectTest::EffectFrames {
protected:
    void SetUp() override {
        EffectTest::EffectFrames::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone; without this
        // check the cubes would be set up all the same.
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
    // Alpha 17 and explode 30 are still set from the table's last row, so this picture depends on
    // that row too.
    cubes.updateSpline(0, "zoom", 1.0f);
    cubes.updateSpline(0, "bounce", 0.3f);
    beginOverScene("katedral.xml", 12.0f);
    drawCubes(3.0f, 1);
    EXPECT_TRUE(matches(finish(), "cubes_level1_over_cathedral", kOverSceneFrame));
}

TEST_F(GeometryEffects, CubesDrawTheSameFramesAsOneCubeAfterAnother) {
    // Spread, zoomed in until the eye sits among the cubes, over the window's
    // edges, and over a scene's depth.
    struct {
        float time;
        int level;
        float alpha, explode, zoom, bounce;
        bool overScene;
    } const frames[] = {
        {0.7f, 0, 10, 14, 0, 0, false},     {1.3f, 1, 10, 10, 0, 0, false},
        {2.1f, 2, 10, 16, -1, 0.3f, false}, {0.4f, 3, 9, 13, 0.5f, 0, false},
        {2.9f, 3, 12, 30, 2.5f, 0, false},  {4.2f, 4, 17, 30, -4, 0, false},
        {1.7f, 4, 17, 18, 1, 0.2f, false},  {3.0f, 1, 10, 14, 1, 0.3f, true},
        {5.5f, 4, 17, 30, -2, 0, true},
    };
    for (const auto& f : frames) {
        cubes.level = f.level;
        cubes.updateSpline(0, "alpha", f.alpha);
        cubes.updateSpline(0, "explode", f.explode);
        cubes.updateSpline(0, "zoom", f.zoom);
        cubes.updateSpline(0, "bounce", f.bounce);
        AM::Image drawn[2];
        // The effect draws first, and the reference then reads level, bounce, zoom and placement
        // from the same object. One seed for both gives each cube the same angles, provided the
        // effect hands out its numbers in the order of Reference::cube.
        for (int reference = 0; reference < 2; ++reference) {
            if (f.overScene)
                beginOverScene("katedral.xml", 12.0f);
            else
                beginOverClear(10, 10, 20);
            std::srand(29);
            if (reference)
                Reference::cubes(cubes, f.time);
            else
                cubes.update(f.time, 1.0f / 60, 0.0f);
            drawn[reference] = finish();
        }
        EXPECT_TRUE(EffectTest::sameFrame(drawn[0], drawn[1])) << "level " << f.level << " at " << f.time;
    }
}

TEST_F(GeometryEffects, CubesDrawEightToTheLevelThenNothing) {
    for (int level = 0; level <= 6; ++level) {
        // Each level has eight times the cubes of the one before: 1 << 6 = 64 at level 2, taking
        // 192 random numbers. Level 4 means 4096 cubes and 12288 numbers, still under the 20000
        // passed below.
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
            // The offset is the red byte of column 400 in row 300 of a frame 800 pixels wide,
            // where the default clear shows as 64.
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
        // mytime is static, so a value left by another Infinity would carry over. The time passed
        // to update turns and shifts the view, while mytime moves it along z.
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

TEST_F(GeometryEffects, InfinityDrawsTheSameFramesAsOneBoxAfterAnother) {
    Infinity infinity;
    setUp(infinity);
    struct {
        float position, time;
        bool overScene;
    } const frames[] = {{0.0f, 0.0f, false},  {2.5f, 4.0f, false}, {3.51f, 1.3f, false}, {1.2f, 7.7f, false},
                        {0.3f, 11.0f, false}, {1.0f, 9.0f, true},  {2.9f, 20.4f, true}};
    for (const auto& f : frames) {
        AM::Image drawn[2];
        for (int reference = 0; reference < 2; ++reference) {
            Infinity::mytime = f.position;
            if (f.overScene)
                beginOverScene("katedral.xml", 12.0f);
            else
                beginOverClear(0, 0, 0);
            if (reference)
                Reference::infinity(infinity, f.time);
            else
                infinity.update(f.time, 0.0f, 0.0f);
            drawn[reference] = finish();
        }
        EXPECT_TRUE(EffectTest::sameFrame(drawn[0], drawn[1]))
            << "at " << f.time << ", position " << f.position;
    }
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
    // The range is half open: a position equal to kPeriod has to come out as 0.
    EXPECT_GE(Infinity::mytime, 0.0f);
    EXPECT_LT(Infinity::mytime, Infinity::kPeriod);
    finish();
}

} // namespace
