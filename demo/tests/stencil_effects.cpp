/*
 * Tests the parts of three effects that can be computed without drawing. A mode trigger must
 * choose the stencil comparison, two cubes must swing by sine and cosine with consistently wound
 * faces, and a glow picture must have given texel values. GL appears here only through its
 * constants.
 */
#include "boolean.h"
#include "glowtexels.h"
#include "pixels.h"
#include "stencil_op.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ModeCase {
    const char* name;
    const char* value;
    GLenum function;
};

// From the default (inside the marks); names and values compared exactly.
const ModeCase kModes[] = {
    {"mode", "include", GL_NOTEQUAL}, {"mode", "exclude", GL_EQUAL},    {"mode", "normal", GL_ALWAYS},
    {"mode", "Include", GL_NOTEQUAL}, {"mode", "EXCLUDE", GL_NOTEQUAL}, {"mode", "normal ", GL_NOTEQUAL},
    {"mode", "", GL_NOTEQUAL},        {"Mode", "exclude", GL_NOTEQUAL}, {"modes", "normal", GL_NOTEQUAL},
};

TEST(StencilOp, ModeTrigger) {
    for (const ModeCase& c : kModes) {
        // Each row starts from the default GL_NOTEQUAL, so a rejected name or value shows up as
        // that same function.
        StencilOp op;
        op.executeTrigger(0, c.name, c.value);
        EXPECT_EQ(c.function, op.function) << c.name << " " << c.value;
    }
}

TEST(StencilOp, AnUnknownValueKeepsTheModeAndARestartKeepsItToo) {
    StencilOp op;
    // Leaving the default first matters: an unknown value that fell back to GL_NOTEQUAL would go
    // unnoticed in the table above.
    op.executeTrigger(0, "mode", "exclude");
    op.executeTrigger(0, "mode", "Include");
    EXPECT_EQ(static_cast<GLenum>(GL_EQUAL), op.function);
    op.resetTriggers();
    EXPECT_EQ(static_cast<GLenum>(GL_EQUAL), op.function);
}

TEST(Boolean, AtTimeZeroCubeBIsHalfAUnitRightOfCubeA) {
    EXPECT_EQ(0.0f, Boolean::offsetA(0.0f));
    EXPECT_EQ(0.5f, Boolean::offsetB(0.0f));
    // The angle is twice the time, so 0.75 gives 1.5 radians for both cubes.
    EXPECT_FLOAT_EQ(static_cast<float>(0.5 * std::sin(1.5)), Boolean::offsetA(0.75f));
    EXPECT_FLOAT_EQ(static_cast<float>(0.5 * std::cos(1.5)), Boolean::offsetB(0.75f));
}

TEST(Boolean, TheCubeFacesTurnOutwardWithTheirNormals) {
    // Sums the absolute normals per axis; two opposite unit normals add up to 2 on their axis.
    float sum[3] = {0, 0, 0};
    for (const Boolean::Face& face : Boolean::kCube) {
        const float* n = face.normal;
        for (int a = 0; a < 3; ++a)
            sum[a] += std::fabs(n[a]);
        // The dot product is a corner's distance from the centre along the normal, half a unit for
        // a cube of side 1.
        for (const float* c : face.corners)
            EXPECT_EQ(0.5f, c[0] * n[0] + c[1] * n[1] + c[2] * n[2]) << "corner off its face";
        const float* c0 = face.corners[0];
        const float* c1 = face.corners[1];
        const float* c2 = face.corners[2];
        const float u[3] = {c1[0] - c0[0], c1[1] - c0[1], c1[2] - c0[2]};
        const float v[3] = {c2[0] - c0[0], c2[1] - c0[1], c2[2] - c0[2]};
        // The cross product of two edges from corner 0 points to the side from which the corners
        // run counter-clockwise, so it must agree with the normal.
        const float w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        EXPECT_GT(w[0] * n[0] + w[1] * n[1] + w[2] * n[2], 0.0f) << "not counter-clockwise from outside";
    }
    // Two faces along each axis.
    for (float s : sum)
        EXPECT_EQ(2.0f, s);
}

struct GlowCase {
    int column, row;
    int value;
};

// Texel (32, 32) is the middle. The corner (0, 0) lies farther out than (0, 32) yet holds 5 where
// that one holds 0, so the values do not simply fall with distance over the whole picture.
const GlowCase kGlow[] = {
    {32, 32, 255}, {0, 32, 0}, {32, 0, 0}, {0, 0, 5}, {63, 63, 1}, {37, 32, 255}, {38, 32, 242}, {32, 50, 88},
};

TEST(Pixels, GlowTexels) {
    for (const GlowCase& c : kGlow)
        EXPECT_EQ(c.value, GlowTexels::value(c.column, c.row)) << c.column << ", " << c.row;
    // Falling from the saturated middle to nothing at one unit away.
    for (int column = 33; column < 63; ++column)
        EXPECT_LE(GlowTexels::value(column, 32), GlowTexels::value(column - 1, 32)) << column;
}

} // namespace
