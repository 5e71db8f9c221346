// The demo's two scenes in a real GL context: what loading builds, the GL state
// that drawing leaves for the effects after it, and golden frames of both.
#include "pk_bufferarb.h"
#include "pk_camera.h"
#include "pk_drev.h"
#include "pk_drevlight.h"
#include "pk_mesh.h"
#include "pk_node.h"
#include "pk_submesh.h"

#include "am.h"
#include "ts_golden.h"
#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#ifndef PK_SCENES_DIR
#error "PK_SCENES_DIR names the folder the scene tool writes"
#endif

namespace {

using Pelkar::Drev::Engine;
using Pelkar::Drev::Node;

const std::string kGoldenDir = YD_SOURCE_DIR "/lib/engine/tests/golden";
// llvmpipe draws the same triangles into the same pixels on every run, and the
// jobs come in the same order on every run (that of the buffer records' making),
// so even where two surfaces meet at exactly equal depth (the lava against the
// walls) the same one wins: nothing beyond rounding may differ.
const TestSupport::Tolerance kSceneFrame = TestSupport::kExactFrame;

// Fixture for the scene tests. A test calls load() first, which fills mEngine, then looks at the
// loaded nodes or draws them; frameAt() dereferences mEngine and so must not be called before
// load().
class GLScenes : public TestSupport::GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        // A skip or fatal failure in the base class ends just that function, so this one has to
        // stop by itself; otherwise it would go on without a usable device.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Any result but 0 ends the test here, before its body asks for a scene.
        ASSERT_EQ(mArchives.addArchive(PK_SCENES_DIR), 0);
    }
    void TearDown() override {
        // The engine goes before the base class's own teardown, so that the GL calls its
        // destruction makes still find the test's context.
        mEngine.reset();
        GLDeviceTest::TearDown();
    }

    // Replaces the engine of an earlier call, so a reference returned before is dangling
    // afterwards. The new Engine is constructed before reset() deletes the old one: for a moment
    // both exist, unless the caller has reset mEngine first.
    Engine& load(const std::string& description) {
        mEngine.reset(new Engine());
        mEngine->load(mArchives, description);
        return *mEngine;
    }

    // One frame as the scene player draws it: black behind the scene.
    AM::Image frameAt(float time) {
        device().beginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Keyframing comes before drawing, so that the nodes and the camera stand where they
        // belong at this time and not where the previous frame left them.
        mEngine->updateKeyframing(time);
        mEngine->draw();
        return endFrameAndCapture();
    }

    // Names of the listed nodes as a set: two nodes of one name collapse into one entry, so
    // count() on the result tells presence (0 or 1) and not how many there are.
    static std::set<std::string> names(const std::vector<Node*>& list) {
        std::set<std::string> out;
        for (const Node* node : list)
            out.insert(node->name);
        return out;
    }

    AM::ArchiveManager mArchives;
    std::unique_ptr<Engine> mEngine;
};

TEST_F(GLScenes, AvgrundLoadsAsAuthored) {
    Engine& engine = load("avgrund.xml");
    ASSERT_NE(engine.getActiveCamera(), nullptr);
    EXPECT_EQ(engine.getActiveCamera()->name, "descent");
    EXPECT_FLOAT_EQ(engine.getActiveCamera()->near, 0.1f);
    EXPECT_FLOAT_EQ(engine.getActiveCamera()->far, 2000.0f);
    EXPECT_FLOAT_EQ(engine.getActiveCamera()->aspect, 4.0f / 3.0f);
    // The scene was read through mArchives, yet after loading neither the engine nor its texture
    // manager may still point at it.
    EXPECT_EQ(engine.archiveManager, nullptr);
    EXPECT_EQ(engine.textureManager.getArchiveManager(), nullptr);
    EXPECT_GE(engine.lights.size(), 3u);

    // The east wall mirrors the west one, piece by piece: the same meshes, drawn flipped.
    const Node* west = engine.findNode("west wall 1");
    const Node* east = engine.findNode("east wall 1");
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(west->mesh, east->mesh);
    EXPECT_FALSE(west->flipped);
    EXPECT_TRUE(east->flipped);
    const Node* embers = engine.findNode("embers 1");
    ASSERT_NE(embers, nullptr);
    // More than 255 vertices must lead to 16-bit indices. The count is checked first, so that the
    // format check below cannot pass on a mesh too small to show it.
    EXPECT_GT(embers->mesh->submeshes[0].mNumVertices, 255u);
    ASSERT_NE(embers->mesh->submeshes[0].indexBuffer, nullptr);
    EXPECT_EQ(embers->mesh->submeshes[0].indexBuffer->format, static_cast<GLenum>(GL_UNSIGNED_SHORT));

    // The swaying bridge carries its planks, which do not move on their own.
    const Node* planks = engine.findNode("planks");
    ASSERT_NE(planks, nullptr);
    ASSERT_NE(planks->parent, nullptr);
    EXPECT_EQ(planks->parent->name, "bridge");
    EXPECT_TRUE(planks->isStatic);
    // isStatic speaks of the node's own motion, while dynamicNodes must also hold nodes that are
    // carried along: "planks" is static and listed because "bridge" moves, "west wall 1" is not
    // listed.
    const std::set<std::string> dynamic = names(engine.dynamicNodes);
    EXPECT_EQ(dynamic.count("planks"), 1u);
    EXPECT_EQ(dynamic.count("bridge"), 1u);
    EXPECT_EQ(dynamic.count("west wall 1"), 0u);

    // The crystals are faceted: drawn from a de-indexed buffer.
    const Node* crystals = engine.findNode("crystals 1");
    ASSERT_NE(crystals, nullptr);
    // Flat faces need a normal of their own at each corner, so neighbouring faces cannot share
    // vertices and there is nothing for an index buffer to refer to.
    EXPECT_EQ(crystals->mesh->submeshes[0].indexBuffer, nullptr);
    EXPECT_EQ(crystals->mesh->submeshes[0].vertexBuffer->format, static_cast<GLenum>(GL_N3F_V3F));
}

TEST_F(GLScenes, KatedralLoadsAsAuthored) {
    Engine& engine = load("katedral.xml");
    ASSERT_NE(engine.getActiveCamera(), nullptr);
    const Node* metaball = engine.findNode("metaball");
    ASSERT_NE(metaball, nullptr);
    // The metaball node has no mesh in the scene; it serves through its world matrix, checked
    // below.
    EXPECT_EQ(metaball->mesh, nullptr);
    // Walks from the node up to the root, since a negative scale on any ancestor would mirror the
    // metaball too.
    for (const Node* node = metaball; node; node = node->parent)
        EXPECT_FALSE(node->negativeScale) << node->name;
    EXPECT_NEAR(metaball->world.get(0, 0), 1.8f, 1e-5f);
    EXPECT_NEAR(metaball->world.get(1, 1), 1.8f, 1e-5f);
    EXPECT_NEAR(metaball->world.get(2, 2), 1.8f, 1e-5f);

    // Ten pillars, one mesh, one upload.
    const Node* first = engine.findNode("pillar west 1");
    ASSERT_NE(first, nullptr);
    // Nodes are counted by mesh pointer, not by name, so a pillar that got a copy of the mesh
    // would be missing from the ten.
    int pillars = 0;
    for (const Node* node : engine.nodes)
        if (node->mesh == first->mesh)
            ++pillars;
    EXPECT_EQ(pillars, 10);
    // The ten nodes reach the buffer through their shared mesh, so it has one owner and not ten.
    EXPECT_EQ(first->mesh->submeshes[0].vertexBuffer->refCount, 1);

    // The metaball stays in view for the whole flight.
    for (float t = 0.0f; t < 40.0f; t += 2.5f) {
        // The loop samples 16 moments, 0 to 37.5. The eye-space z must be negative, because GL
        // looks down the negative z axis and a point behind the camera could still project inside
        // the bounds. The view ends at 1 in x and y, so 0.8 keeps the centre well off the edge.
        engine.updateKeyframing(t);
        const Pelkar::Camera& camera = *engine.getActiveCamera();
        const MathBase::Vector3f eye = camera.mMatCameraInv.transformPoint(metaball->world.getTranslation());
        const MathBase::Vector3f clip = camera.mMatProj.transformPoint(eye);
        EXPECT_LT(eye.z, 0.0f) << t;
        EXPECT_LT(std::fabs(clip.x), 0.8f) << t;
        EXPECT_LT(std::fabs(clip.y), 0.8f) << t;
    }
}

TEST_F(GLScenes, EveryVertexFormatIsCovered) {
    std::set<GLenum> formats;
    for (const char* description : {"avgrund.xml", "katedral.xml"}) {
        Engine& engine = load(description);
        for (const Pelkar::Mesh* mesh : engine.meshes)
            for (const Pelkar::Submesh& submesh : mesh->submeshes)
                formats.insert(submesh.vertexBuffer->format);
        // Frees this scene before load() constructs the next engine. The reference engine is
        // dangling from here to the end of the pass.
        mEngine.reset();
    }
    // Sets are compared whole, so a format that no scene uses any more fails the test, and so does
    // a new one that is not listed here.
    EXPECT_EQ(formats, (std::set<GLenum>{GL_V3F, GL_N3F_V3F, GL_T2F_V3F, GL_T2F_N3F_V3F}));
}

TEST_F(GLScenes, DrawLeavesTheCameraAndTheStateTheEffectsRelyOn) {
    Engine& engine = load("katedral.xml");
    device().beginFrame();
    // Matrix mode and blending are deliberately set to values other than those expected below, so
    // the checks show that draw() sets them itself.
    glMatrixMode(GL_TEXTURE); // whatever came before
    glEnable(GL_BLEND);
    engine.updateKeyframing(7.0f);
    engine.draw();
    const Pelkar::Camera& camera = *engine.getActiveCamera();

    GLfloat modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) {
        // GL returns its matrices column by column; comparing index by index also pins m to that
        // order.
        EXPECT_FLOAT_EQ(modelview[i], camera.mMatCameraInv.m[i]) << i;
        EXPECT_FLOAT_EQ(projection[i], camera.mMatProj.m[i]) << i;
    }
    GLint value = 0;
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW); // no node of the cathedral is mirrored
    GLfloat twoSide = 1;
    // Starts at 1, so a query that wrote nothing could not pass for the expected 0.
    glGetFloatv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, 0.0f);
    // Fixed-function GL has at least eight lights. With three in the scene, lights 0 to 2 must be
    // on and 3 to 7 off, whatever was enabled before.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i) == GL_TRUE, i < static_cast<int>(engine.lights.size())) << i;
    // A buffer left bound would make GL take the next client array pointer as an offset into that
    // buffer, so both bindings must be back at 0.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB, &value);
    EXPECT_EQ(value, 0);

    // Light 0 sits where the first light is, in eye space.
    const MathBase::Vector3f eye = camera.mMatCameraInv.transformPoint(engine.lights[0]->position);
    GLfloat position[4];
    // GL multiplies a light position by the modelview matrix current at the glLight call and
    // returns the result. The match therefore shows that the camera matrix was loaded before the
    // lights were set; a w of 1 marks a positional light.
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], eye.x, 1e-3f);
    EXPECT_NEAR(position[1], eye.y, 1e-3f);
    EXPECT_NEAR(position[2], eye.z, 1e-3f);
    EXPECT_EQ(position[3], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    device().endFrame();
}

TEST_F(GLScenes, MirroredLastJobLeavesClockwiseFrontFaces) {
    Engine& engine = load("avgrund.xml");
    device().beginFrame();
    engine.updateKeyframing(0.0f);
    engine.draw();
    const Pelkar::RenderManager::Job& last = engine.renderManager.mJobs.back();
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    // Bit 0 of the flags marks a mirrored job: flags 1 expects GL_CW, flags 0 GL_CCW. The winding
    // of the last job stays in force after draw(), so code that follows cannot count on GL_CCW.
    EXPECT_EQ(front, (last.flags & 1) ? GL_CW : GL_CCW);
    bool anyFlipped = false;
    // Makes sure the scene has mirrored jobs at all; without one the check above would prove
    // nothing.
    for (const Pelkar::RenderManager::Job& job : engine.renderManager.mJobs)
        anyFlipped = anyFlipped || (job.flags & 1);
    EXPECT_TRUE(anyFlipped);
    device().endFrame();
}

// One reference frame: the scene to load, the moment to draw and the name passed to the comparison
// along with kGoldenDir.
struct GoldenCase {
    const char* description;
    float time;
    const char* golden;
};

// Rows of one scene stand together, because the test reloads whenever the description changes from
// one row to the next.
const GoldenCase kGoldenFrames[] = {
    {"avgrund.xml", 0.0f, "avgrund_00"},    {"avgrund.xml", 13.0f, "avgrund_13"},
    {"avgrund.xml", 30.0f, "avgrund_30"},   {"katedral.xml", 0.0f, "katedral_00"},
    {"katedral.xml", 12.0f, "katedral_12"}, {"katedral.xml", 24.0f, "katedral_24"},
};

TEST_F(GLScenes, GoldenFrames) {
    std::string loaded;
    for (const GoldenCase& c : kGoldenFrames) {
        // Six rows cause two loads. Frames of one scene come from the same engine, so they also
        // show that an earlier frame leaves no trace in a later one.
        if (loaded != c.description) {
            load(c.description);
            loaded = c.description;
        }
        const AM::Image frame = frameAt(c.time);
        EXPECT_TRUE(TestSupport::matchesGolden(frame, kGoldenDir, c.golden, kSceneFrame)) << c.golden;
    }
}

} // namespace
