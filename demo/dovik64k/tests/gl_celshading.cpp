/*
 * Runs the cel shading against a real OpenGL context and reads textures, pixels and state flags
 * back. Each test makes the ramp first, because drawing binds it by its global name, and the
 * fixture deletes it afterwards so that the next test starts with the name at 0. The drawing tests
 * work on one quad that faces the viewer, for which the brightest band is expected.
 */
#include "dovik64k/dovik64k.h"

#include "tn_glinclude.h"
#include "ts_gltest.h"

namespace {

class CelShading : public TestSupport::GLDeviceTest {
protected:
    // The deletion needs a current context, so it comes before the base class's own teardown.
    void TearDown() override {
        if (dovik64k::cellshadeTexture) {
            GLuint name = dovik64k::cellshadeTexture;
            glDeleteTextures(1, &name);
            dovik64k::cellshadeTexture = 0;
        }
        TestSupport::GLDeviceTest::TearDown();
    }
};

TEST_F(CelShading, TheRampTextureHoldsTheBandsWithNearestFiltering) {
    dovik64k::createTexture();
    ASSERT_NE(0u, dovik64k::cellshadeTexture);
    glBindTexture(GL_TEXTURE_1D, dovik64k::cellshadeTexture);
    unsigned char texels[dovik64k::kCelRampTexels * 3];
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    for (int i = 0; i < dovik64k::kCelRampTexels; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(dovik64k::celRampTexel(i), texels[3 * i + c]) << "texel " << i;
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, &filter);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, filter) << "a normal straight at the viewer must not wrap to the dark band";
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(GL_NEAREST, filter);
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(GL_NEAREST, filter);
}

// One quad over the middle of the view, three units in front of the eye.
void makeQuadFacingTheViewer(dovik64k::Polyhedron& quad) {
    quad.pointCount = 4;
    // Strip order: lower left, lower right, upper left, upper right. The first triangle runs
    // counter-clockwise as the eye sees it, so the culling drawCell enables keeps it, and the same
    // order makes the normal (0, 0, 1). Under an identity modelview that gives the cel coordinate
    // 1.
    quad.points = new dovik64k::Point3D[4]{{-1, -1, -3}, {1, -1, -3}, {-1, 1, -3}, {1, 1, -3}};
    quad.polygonCount = 1;
    quad.polygons = new dovik64k::qPolygon[1];
    quad.polygons[0].count = 4;
    quad.polygons[0].indices = new int[4]{0, 1, 2, 3};
    quad.calcNormals();
}

// One quad facing the viewer comes out white, and drawCell leaves the state the
// effects after it start from.
TEST_F(CelShading, AFaceTowardTheViewerIsWhiteAndTheStateIsLeftAsDocumented) {
    dovik64k::createTexture();
    dovik64k::Polyhedron quad;
    makeQuadFacingTheViewer(quad);

    device().beginFrame();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The default texture environment multiplies this colour by the ramp texel, so only white lets
    // the band's value through unchanged.
    glColor3f(1, 1, 1);
    // drawCell switches both of these off while it draws, but brings back only GL_TEXTURE_2D.
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    quad.drawCell();
    unsigned char centre[4];
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    // EXPECT rather than ASSERT lets the test go on to endFrame when a flag is wrong.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GL_REPORT_ERROR("gl_celshading", __LINE__, "drawCell");
    device().endFrame();
    EXPECT_EQ(255, centre[0]);
    EXPECT_EQ(255, centre[1]);
    EXPECT_EQ(255, centre[2]);
}

// A colour array left enabled by an effect before (as a scene player leaves
// its interleaved arrays) must not tint the mesh nor stay enabled after it.
TEST_F(CelShading, ArraysLeftEnabledBeforeDoNotFeedTheMesh) {
    dovik64k::createTexture();
    dovik64k::Polyhedron quad;
    makeQuadFacingTheViewer(quad);

    // One red entry for each of the four points. Red would read 255 with or without this array, so
    // the checks below look at green and blue, which it would turn to 0.
    const GLfloat red[16] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    const GLfloat normals[12] = {0};
    device().beginFrame();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glColorPointer(4, GL_FLOAT, 0, red);
    glEnableClientState(GL_COLOR_ARRAY);
    glNormalPointer(GL_FLOAT, 0, normals);
    glEnableClientState(GL_NORMAL_ARRAY);
    quad.drawCell();
    unsigned char centre[4];
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    device().endFrame();
    EXPECT_EQ(255, centre[1]) << "tinted by the stale colour array";
    EXPECT_EQ(255, centre[2]);
}

} // namespace
