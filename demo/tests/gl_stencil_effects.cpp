/*
 * Renders chains of stencil effects and checks their pixels against goldens or against each other,
 * and the GL state they leave. In the usual chain one effect switches drawing over to marking the
 * stencil buffer, a shape writes the marks, a third turns them into a test and a flash paints what
 * passes. Nothing is handed from effect to effect here: GL state links them, so the order of the
 * update calls matters. A frame is opened by beginOverClear or beginOverScene and closed by
 * finish(), which returns its image, while readFrame() looks at it midway.
 */
#include "boolean.h"
#include "circle.h"
#include "cubes.h"
#include "flash.h"
#include "pixels.h"
#include "stencil.h"
#include "stencil_op.h"

#include "support_effects.h"

#include <algorithm>

namespace {

using EffectTest::kOverSceneFrame;

// Chains of one frame: stencil, a shape that marks, a stencilop, then a
// full-screen flash that shows where the stencilop lets drawing through.
class StencilEffects : public EffectTest::EffectFrames {
protected:
    void SetUp() override {
        EffectTest::EffectFrames::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the effects rely on what the base provides.
        if (IsSkipped() || HasFatalFailure())
            return;
        setUp(stencil);
        setUp(op);
        setUp(circle);
        setUp(flash);
        flash.executeTrigger(0, "r", "0.9");
        flash.executeTrigger(0, "g", "0.6");
        flash.executeTrigger(0, "b", "0.1");
    }

    // The flash a quarter through its fade, as the last link of each chain.
    void drawFlash() { flash.update(0.5f, 0.0f, 0.25f); }

    // A frame of the whole chain over the grey clear, the disk at half size.
    void beginCircleChain() {
        // Stencil runs before the circle because it turns colour writes off, so the disk leaves
        // marks instead of paint. Op follows and lets colour through again, without which the
        // flash would not show. The frame stays open until the caller's finish().
        beginOverClear();
        stencil.update(0, 0, 0);
        circle.update(0.5f, 0, 0.5f);
        op.update(0, 0, 0);
        drawFlash();
    }

    Stencil stencil;
    StencilOp op;
    Circle circle;
    Flash flash;
};

// Exact comparison, alpha included. Both images must hold a full 800 by 600 frame at four bytes a
// pixel, 1,920,000 bytes.
bool sameFrames(const AM::Image& a, const AM::Image& b) {
    return std::equal(a->getData(), a->getData() + 800 * 600 * 4, b->getData());
}

TEST_F(StencilEffects, TheWindowHasAnEightBitStencil) {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    EXPECT_GE(bits, 8);
}

TEST_F(StencilEffects, CircleChainInEachMode) {
    struct {
        const char* mode;
        const char* golden;
    } const chains[] = {{nullptr, "stencil_circle_default"},
                        {"exclude", "stencil_circle_exclude"},
                        {"normal", "stencil_circle_normal"},
                        {"include", "stencil_circle_include"}};
    // One op serves all the passes, so the null entry has to come first: after a trigger the frame
    // would no longer show the untouched default.
    for (const auto& chain : chains) {
        if (chain.mode)
            op.executeTrigger(0, "mode", chain.mode);
        beginCircleChain();
        EXPECT_TRUE(matches(finish(), chain.golden)) << chain.golden;
    }
}

TEST_F(StencilEffects, TheDefaultModeIsIncludeAndDrawsOnlyInsideTheShape) {
    beginCircleChain();
    const AM::Image byDefault = finish();
    op.executeTrigger(0, "mode", "include");
    beginCircleChain();
    EXPECT_TRUE(sameFrames(byDefault, finish()));
    // The middle is flashed, the corner is the background.
    const unsigned char* p = byDefault->getData();
    // The offset is (row * 800 + column) * 4 + channel, here (240000 + 400) * 4 + 2 = 961602. Rows
    // 300 and 10 are the middle and near an edge whichever end the image starts from.
    EXPECT_GT(p[(300 * 800 + 400) * 4 + 2], 150);
    EXPECT_EQ(64, p[(10 * 800 + 10) * 4 + 2]);
}

TEST_F(StencilEffects, OctreeChainOverTheCathedral) {
    Cubes cubes;
    setUp(cubes);
    cubes.executeTrigger(0, "step", "");
    cubes.updateSpline(0, "explode", 16.0f);
    cubes.updateSpline(0, "alpha", 10.0f);
    beginOverScene("katedral.xml", 12.0f);
    stencil.update(0, 0, 0);
    // Seeded after the scene is drawn, so rand() calls made before this point cannot shift the
    // numbers cubes.update gets.
    std::srand(5);
    cubes.update(1.5f, 0, 0);
    op.update(0, 0, 0);
    drawFlash();
    EXPECT_TRUE(matches(finish(), "stencil_octree_over_cathedral", kOverSceneFrame));
}

TEST_F(StencilEffects, WithNothingMarkedIncludeHidesEverythingAndExcludeNothing) {
    beginOverClear();
    // One frame gives both references: the bare background before the flash and the flashed
    // picture after it. With no shape between stencil and op, include must reproduce the first and
    // exclude the second.
    const AM::Image background = readFrame();
    drawFlash();
    const AM::Image flashed = finish();

    op.executeTrigger(0, "mode", "include");
    beginOverClear();
    stencil.update(0, 0, 0);
    op.update(0, 0, 0);
    drawFlash();
    EXPECT_TRUE(sameFrames(background, finish()));

    op.executeTrigger(0, "mode", "exclude");
    beginOverClear();
    stencil.update(0, 0, 0);
    op.update(0, 0, 0);
    drawFlash();
    EXPECT_TRUE(sameFrames(flashed, finish()));
}

TEST_F(StencilEffects, StencilMarksWithoutDrawingAndNormalKeepsTheTestOnAlways) {
    beginOverClear();
    const AM::Image background = readFrame();
    stencil.update(0, 0, 0);
    GLboolean colour[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colour);
    EXPECT_FALSE(colour[0] || colour[1] || colour[2] || colour[3]);
    circle.update(0.5f, 0, 0.5f);
    // Each starts at a value the checks below reject, so a glReadPixels that fails and writes
    // nothing cannot pass.
    unsigned char inside = 0, outside = 9;
    glReadPixels(400, 300, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &inside);
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &outside);
    EXPECT_EQ(1, inside);
    EXPECT_EQ(0, outside);
    EXPECT_TRUE(sameFrames(background, readFrame()));

    op.executeTrigger(0, "mode", "normal");
    op.update(0, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    GLint function = 0, reference = -1;
    glGetIntegerv(GL_STENCIL_FUNC, &function);
    glGetIntegerv(GL_STENCIL_REF, &reference);
    EXPECT_EQ(GL_ALWAYS, function);
    EXPECT_EQ(0, reference);
    GLboolean depth = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_TRUE(depth);
    glGetBooleanv(GL_COLOR_WRITEMASK, colour);
    EXPECT_TRUE(colour[0] && colour[1] && colour[2] && colour[3]);
    finish();
}

TEST_F(StencilEffects, BooleanDrawsIntoTheLowerLeftCorner) {
    Boolean boolean;
    setUp(boolean);
    beginOverClear();
    boolean.update(0.0f, 0, 0);
    EXPECT_TRUE(matches(finish(), "boolean_start"));
    beginOverClear();
    boolean.update(1.3f, 0, 0);
    EXPECT_TRUE(matches(finish(), "boolean_1_3"));
}

TEST_F(StencilEffects, BooleanLeavesItsCornerLightingAndCubeBsPlacement) {
    Boolean boolean;
    setUp(boolean);
    beginOverClear();
    boolean.update(0.0f, 0, 0);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(72, viewport[2]);
    EXPECT_EQ(72, viewport[3]);
    for (GLenum cap : {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHT0, GL_COLOR_MATERIAL})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(1.0f, colour[0] * colour[1] * colour[2]);
    // At time 0 cube B sits half a unit right of cube A (at x = 0), unturned.
    GLfloat modelview[16];
    // OpenGL stores matrices by column, so elements 12 to 14 are the translation, here half a unit
    // right and three away from the eye. Element 0 is 1 only while the x axis is neither turned
    // nor scaled.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_FLOAT_EQ(0.5f, modelview[12]);
    EXPECT_FLOAT_EQ(0.0f, modelview[13]);
    EXPECT_FLOAT_EQ(-3.0f, modelview[14]);
    EXPECT_FLOAT_EQ(1.0f, modelview[0]);
    finish();
}

TEST_F(StencilEffects, BooleanClearsTheStencilOfTheWholeWindow) {
    Boolean boolean;
    setUp(boolean);
    beginOverClear();
    stencil.update(0, 0, 0);
    circle.update(0.0f, 0, 0.0f);
    boolean.update(0.0f, 0, 0);
    unsigned char mark = 9;
    // The centre lies far outside the 72 by 72 corner, so a zero here shows that the clear is not
    // confined to boolean's viewport.
    glReadPixels(400, 300, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &mark);
    EXPECT_EQ(0, mark);
    finish();
}

TEST_F(StencilEffects, PixelsRedrawsTheBooleanCornerAsGlowingDots) {
    Boolean boolean;
    Pixels pixels;
    setUp(boolean);
    setUp(pixels);
    for (float t : {0.0f, 1.3f}) {
        beginOverClear();
        boolean.update(t, 0, 0);
        pixels.update(t, 0, 0);
        EXPECT_TRUE(matches(finish(), t == 0.0f ? "boolean_pixels_start" : "boolean_pixels_1_3"));
    }
    // Over a scene the corner holds the scene. (Boolean itself is lit there by
    // the material the scene's last draw job leaves, which still varies with
    // the order of its jobs.)
    beginOverScene("katedral.xml", 12.0f);
    pixels.update(0.0f, 0, 0);
    EXPECT_TRUE(matches(finish(), "pixels_over_cathedral", kOverSceneFrame));
}

TEST_F(StencilEffects, PixelsOfABlackCornerLeaveTheScreenBlack) {
    Pixels pixels;
    setUp(pixels);
    // Only the corner is black: the rest of the screen goes black under the
    // cover, and black dots add nothing.
    beginOverClear(200, 100, 50);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, Pixels::kCorner, Pixels::kCorner);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    pixels.update(0, 0, 0);
    const AM::Image frame = finish();
    const unsigned char* p = frame->getData();
    // The lambda takes each byte by reference because its address tells its channel: offset 7, for
    // instance, is 7 % 4 == 3, the alpha of the second pixel, which may hold anything.
    EXPECT_TRUE(std::all_of(p, p + 800 * 600 * 4,
                            [&](const unsigned char& byte) { return (&byte - p) % 4 == 3 || byte == 0; }));
}

} // namespace
