#include "support_effects.h"

#include "meta.h"

#include "pk_camera.h"
#include "pk_drev.h"
#include "pk_exception.h"
#include "pk_node.h"
#include "tn_glinclude.h"

#include <string>

namespace {

using EffectTest::EffectFrames;
using EffectTest::sameFrame;
using EffectTest::kOverSceneFrame;

class Metaballs : public EffectFrames {
protected:
    // The cathedral at its scene time, then the blobs in its node "metaball".
    AM::Image frame(float sceneTime, float deltaTime) {
        beginOverScene("katedral.xml", sceneTime);
        meta.update(sceneTime, deltaTime, 0.0f);
        return finish();
    }

    void TearDown() override {
        meta.environment.release();
        EffectFrames::TearDown();
    }

    Meta meta;
};

TEST_F(Metaballs, FloatAboveTheAltarDepthTestedInTheCathedral) {
    meta.engine = &scene("katedral.xml").getEngine();
    setUpSeeded(meta, 5);
    EXPECT_TRUE(matches(frame(10.0f, 0.0f), "meta_cathedral", kOverSceneFrame));
    // Half a second on, from another place on the camera's circle.
    EXPECT_TRUE(matches(frame(31.0f, 0.5f), "meta_cathedral_moved", kOverSceneFrame));
}

// The surface alone, close up in a camera of the test's own over a plain
// clear: the scene's frames do not repeat exactly yet, this one does.
TEST_F(Metaballs, CloseUpOverAClear) {
    setUpSeeded(meta, 5);
    beginOverClear(40, 40, 60);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 4.0 / 3.0, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -2.2f);
    glRotatef(20, 1, 0, 0);
    glColor4f(1, 0.85f, 0.6f, 1);
    meta.drawSurface();
    EXPECT_TRUE(matches(finish(), "meta_close_up"));
}

TEST_F(Metaballs, StandStillAndRedrawTheSameWhilePaused) {
    meta.engine = &scene("katedral.xml").getEngine();
    setUpSeeded(meta, 6);
    const Meta::ball before = meta.balls[0];
    const AM::Image first = frame(10.0f, 0.0f);
    const AM::Image second = frame(10.0f, 0.0f);
    EXPECT_TRUE(sameFrame(first, second));
    frame(10.0f, -1.0f); // a seek backward
    EXPECT_EQ(before.x, meta.balls[0].x);
    EXPECT_EQ(before.tx, meta.balls[0].tx);
    frame(10.0f, 0.1f);
    EXPECT_NE(before.x, meta.balls[0].x);
}

// What later effects of the frame meet: the node's frame on the camera view,
// and no texture generation or client array left switched on.
TEST_F(Metaballs, LeaveTheNodesFrameAndNoArraysOrTextureGeneration) {
    DrevPlayer& podium = scene("katedral.xml");
    meta.engine = &podium.getEngine();
    setUpSeeded(meta, 5);
    beginOverScene("katedral.xml", 10.0f);
    meta.update(10.0f, 0.0f, 0.0f);
    const MathBase::Matrix4x4Col expected =
        podium.getEngine().getActiveCamera()->mMatCameraInv * podium.getEngine().findNode("metaball")->world;
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], modelview[i], 1e-4f) << i;
    for (GLenum off : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
        EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
    for (GLenum on : {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_CULL_FACE, GL_TEXTURE_2D})
        EXPECT_TRUE(glIsEnabled(on)) << std::hex << on;
    GLint buffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &buffer);
    EXPECT_EQ(0, buffer);
    finish();
}

TEST_F(Metaballs, ASceneWithoutTheirNodeStopsTheFirstFrame) {
    meta.engine = &scene("avgrund.xml").getEngine();
    setUpSeeded(meta, 5);
    beginOverScene("avgrund.xml", 1.0f);
    try {
        meta.update(0.0f, 0.1f, 0.0f);
        ADD_FAILURE() << "no error";
    } catch (const Pelkar::Exception& error) {
        EXPECT_STREQ("Node metaball was not found in scene!", error.what());
    }
    finish();
}

TEST_F(Metaballs, AMissingEnvironmentPictureFailsSetupNamingIt) {
    EXPECT_TRUE(setupFailsNaming(meta, "env.png"));
}

} // namespace
