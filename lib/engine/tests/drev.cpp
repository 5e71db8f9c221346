// The scene player's pure logic, without a window: extension test, upload
// decisions, transforms, camera tables, culling, job order, materials and how
// a scene tree becomes nodes.
#include "pk_bufferarb.h"
#include "pk_camera.h"
#include "pk_drev.h"
#include "pk_drevlight.h"
#include "pk_exception.h"
#include "pk_glextensions.h"
#include "pk_material.h"
#include "pk_node.h"
#include "pk_rendermanager.h"
#include "pk_submesh.h"
#include "pk_submeshmanager.h"

#include "xml.h"
#include "y3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using MathBase::Matrix4x4Col;
using MathBase::Quatf;
using MathBase::Vector3f;
using Pelkar::Camera;
using Pelkar::SubmeshManager;
using Pelkar::Drev::Engine;
using Pelkar::Drev::Node;

// Serves both as the name to search for and as a complete extension list that lets an Engine be
// built.
const char* const kVbo = "GL_ARB_vertex_buffer_object";
const float kPi = 3.14159265358979f;

// Compares element by element, so that a failure names the position in the column-major array.
void expectMatrixNear(const Matrix4x4Col& actual, const Matrix4x4Col& expected, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

struct ExtensionCase {
    const char* list;
    bool found;
};

// A plain substring search would accept the name with _rgb32 behind it. The case with _x in front
// of the real name shows that the search has to go on after a near miss.
TEST(Extensions, WholeWordFollowedBySpaceOrEnd) {
    const ExtensionCase cases[] = {
        {nullptr, false},
        {"", false},
        {"GL_ARB_vertex_buffer_object", true},
        {"GL_A GL_ARB_vertex_buffer_object GL_B", true},
        {"GL_ARB_vertex_buffer_object_rgb32", false},
        {"GL_ARB_vertex_buffer_object_x GL_ARB_vertex_buffer_object", true},
        {"GL_ARB_vertex_buffer_objec", false},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(Pelkar::GLExt::hasExtension(c.list, kVbo), c.found) << (c.list ? c.list : "(null)");
}

// Neither a missing list nor one without the extension may give an engine. The cast lets the
// braces hold two values of one type.
TEST(Extensions, EngineRefusesWithoutBufferObjects) {
    for (const char* list : {static_cast<const char*>(nullptr), "GL_ARB_multitexture"}) {
        try {
            Engine engine(list);
            FAIL() << "built without buffer objects";
        } catch (const Pelkar::Exception& error) {
            EXPECT_STREQ(error.what(), "Your graphic card does not support vertex buffer objects!");
        }
    }
}

// Stands in for a driver that knows no function at all.
void* noEntryPoints(const char*) {
    return nullptr;
}

// A function that cannot be found has to raise an error with its name in it, rather than hand back
// a null pointer to be called later.
TEST(Extensions, MissingEntryPointIsNamed) {
    const Pelkar::GLExt::LookupFunction previous = Pelkar::GLExt::setLookupFunction(&noEntryPoints);
    try {
        Pelkar::GLExt::lookup("glBindBufferARB");
        FAIL() << "an empty name was found";
    } catch (const Pelkar::Exception& error) {
        EXPECT_STREQ(error.what(), "The OpenGL function 'glBindBufferARB' could not be found!");
    }
    // The lookup function is shared by the whole program, so the one found at the start goes back
    // for the tests that follow.
    Pelkar::GLExt::setLookupFunction(previous);
}

// 108 indices put the limit at 100.44 vertices. The float nearest to 0.93 lies slightly above it,
// so 93 of 100 still counts as indexed. A lone triangle has 3 vertices against a limit of 2.79 and
// is drawn plainly.
TEST(Upload, IndexedOnlyWhenItSavesSevenPercent) {
    EXPECT_TRUE(SubmeshManager::shouldIndex(100, 108));
    EXPECT_FALSE(SubmeshManager::shouldIndex(101, 108));
    EXPECT_TRUE(SubmeshManager::shouldIndex(93, 100));
    EXPECT_FALSE(SubmeshManager::shouldIndex(94, 100));
    EXPECT_FALSE(SubmeshManager::shouldIndex(3, 3));
}

// The vertex counts sit on both sides of each limit: 255 and 256, then 65535 and 65536. Each width
// also has to give the matching GL type.
TEST(Upload, NarrowestIndexWidth) {
    const unsigned int vertices[] = {1, 255, 256, 65535, 65536, 1000000};
    const int bits[] = {8, 8, 16, 16, 32, 32};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SubmeshManager::indexBits(vertices[i]), bits[i]) << vertices[i];
    EXPECT_EQ(SubmeshManager::indexType(8), static_cast<GLenum>(GL_UNSIGNED_BYTE));
    EXPECT_EQ(SubmeshManager::indexType(16), static_cast<GLenum>(GL_UNSIGNED_SHORT));
    EXPECT_EQ(SubmeshManager::indexType(32), static_cast<GLenum>(GL_UNSIGNED_INT));
    EXPECT_EQ(Pelkar::Submesh::indexSize(GL_UNSIGNED_SHORT), 2u);
}

// The first four masks are the ones that can be drawn. The rest lack positions (0x00, 0x02, 0x04)
// or carry a bit beyond the three known ones, and have to give 0.
TEST(Upload, FormatTable) {
    const unsigned int masks[] = {0x01, 0x03, 0x05, 0x07, 0x00, 0x02, 0x04, 0x0F, 0x11, 0x13, 0x17};
    const GLenum formats[] = {GL_V3F, GL_N3F_V3F, GL_T2F_V3F, GL_T2F_N3F_V3F, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(SubmeshManager::interleavedFormat(masks[i]), formats[i]) << std::hex << masks[i];
}

// Makes a submesh of three positions with as many normals and texture coordinates as asked for; 0
// leaves that list out. The caller owns the result.
y3d::Submesh* triangle(std::vector<y3d::Index> indices, size_t normals, size_t uvs) {
    y3d::Submesh* submesh = new y3d::Submesh("m");
    submesh->setIndices(indices);
    submesh->setPositions({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    if (normals)
        submesh->setNormals(std::vector<Vector3f>(normals, Vector3f(0, 0, 1)));
    if (uvs)
        submesh->addUVW(std::vector<Vector3f>(uvs, Vector3f()));
    return submesh;
}

// The second case has neither normals nor texture coordinates and still passes, since absent lists
// are allowed. In the third, index 3 is refused because three positions end at index 2.
TEST(Upload, StreamsMustFitThePositions) {
    struct Case {
        std::vector<y3d::Index> indices;
        size_t normals, uvs;
        const char* fault; // empty: fine
    };
    const Case cases[] = {
        {{0, 1, 2}, 3, 3, ""},
        {{0, 1, 2}, 0, 0, ""},
        {{0, 1, 3}, 3, 3, "index 2 is 3, but there are only 3 positions"},
        {{0, 1, 2}, 2, 3, "2 normals for 3 positions"},
        {{0, 1, 2}, 3, 4, "4 texture coordinates for 3 positions"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<y3d::Submesh> submesh(triangle(c.indices, c.normals, c.uvs));
        EXPECT_EQ(SubmeshManager::checkStreams(*submesh), c.fault);
    }
}

TEST(Transforms, ScaleIsAppliedAfterTheRotation) {
    Quatf q;
    q.fromBlenderEuler(Vector3f(0, 0, 0));
    // A quaternion holds half the angle, so pi/4 here makes a quarter turn about z.
    const float half = kPi / 4;
    const Quatf aboutZ(std::cos(half), 0, 0, std::sin(half));
    Matrix4x4Col rotation;
    rotation.setFromQuat(aboutZ);
    const Matrix4x4Col local = Node::localMatrix(Vector3f(1, 2, 3), Vector3f(2, 1, 1), aboutZ);
    // Scaling after the rotation doubles row 0 of the rotation matrix; scaling before it would
    // double column 0 instead. Both rows are compared over all three columns to tell the two
    // apart.
    for (int column = 0; column < 3; ++column) {
        EXPECT_FLOAT_EQ(local.get(0, column), 2 * rotation.get(0, column)) << column;
        EXPECT_FLOAT_EQ(local.get(1, column), rotation.get(1, column)) << column;
    }
    EXPECT_EQ(local.getTranslation(), Vector3f(1, 2, 3));
    EXPECT_EQ(local.get(3, 3), 1.0f);
    EXPECT_EQ(local.get(3, 0), 0.0f);
}

// A node animated to the given place and scale, in a tree.
void animate(Node& node, const Vector3f& position, const Vector3f& scale) {
    node.locationTrack.mX.mBaseValue = position.x;
    node.locationTrack.mY.mBaseValue = position.y;
    node.locationTrack.mZ.mBaseValue = position.z;
    node.scaleTrack.mX.mBaseValue = scale.x;
    node.scaleTrack.mY.mBaseValue = scale.y;
    node.scaleTrack.mZ.mBaseValue = scale.z;
    node.isStatic = false;
}

// A scale with an odd number of negative parts mirrors the node and turns the parent's flag over;
// an even number keeps it. The chain starts flipped, stays so under (1,1,1), and the next single
// minus brings it back. Two minuses change nothing, three flip it again, and the last one undoes
// that.
TEST(Transforms, FlipsFollowTheChain) {
    struct Case {
        Vector3f scale;
        bool flipped;
    };
    // Each node is the child of the one before.
    const Case chain[] = {{Vector3f(1, 1, -1), true},   {Vector3f(1, 1, 1), true},
                          {Vector3f(-1, 1, 1), false},  {Vector3f(1, 1, 1), false},
                          {Vector3f(-1, -1, 1), false}, {Vector3f(-2, -1, -1), true},
                          {Vector3f(1, -1, 1), false}};
    std::vector<std::unique_ptr<Node>> nodes;
    Node* parent = nullptr;
    for (const Case& c : chain) {
        nodes.emplace_back(new Node(parent));
        animate(*nodes.back(), Vector3f(), c.scale);
        // Parents are updated before their children, because a child takes its flag from the
        // parent's current one.
        nodes.back()->updateKeyframing(0.0f);
        EXPECT_EQ(nodes.back()->flipped, c.flipped) << nodes.size();
        parent = nodes.back().get();
    }
}

TEST(Transforms, WorldIsParentTimesLocal) {
    Node root(nullptr);
    animate(root, Vector3f(1, 0, 0), Vector3f(2, 2, 2));
    root.updateKeyframing(0.0f);
    EXPECT_EQ(root.world, root.local);
    Node child(&root);
    animate(child, Vector3f(0, 3, 0), Vector3f(1, 1, 1));
    child.updateKeyframing(0.0f);
    EXPECT_EQ(child.world, root.world * child.local);
    // The root doubles the child's offset of 3 and then adds its own 1 in x, which gives (1,6,0).
    EXPECT_EQ(child.world.getTranslation(), Vector3f(1, 6, 0));

    // A static child keeps its local matrix and follows its parent.
    child.isStatic = true;
    // Only the root moves, from 1 to 5 in x, so the child has to end at (5,6,0) with its own
    // tracks left unread.
    root.locationTrack.mX.mBaseValue = 5;
    root.updateKeyframing(1.0f);
    child.updateKeyframing(1.0f);
    EXPECT_EQ(child.world.getTranslation(), Vector3f(5, 6, 0));
}

// With mW at 0 the rotation has no length and cannot be normalised. The message has to carry the
// node's name, so that the scene's maker can find it.
TEST(Transforms, ZeroLengthRotationIsASceneError) {
    Node node(nullptr);
    animate(node, Vector3f(), Vector3f(1, 1, 1));
    node.name = "spinner";
    node.rotationTrack.mW.mBaseValue = 0;
    try {
        node.updateKeyframing(0.0f);
        FAIL() << "a rotation without direction was used";
    } catch (const Pelkar::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("'spinner'"), std::string::npos) << error.what();
    }
}

TEST(CameraTables, ViewOfAnUnturnedCameraLooksDownTheFileAxis) {
    // A quarter turn about x. It carries y into the eye's z, so a camera without rotation looks
    // along -y. The comparison below is exact, which is why the angle is written as this very
    // float.
    Matrix4x4Col rx;
    rx.set(1, 1, std::cos(1.5707964f));
    rx.set(2, 2, std::cos(1.5707964f));
    rx.set(2, 1, std::sin(1.5707964f));
    rx.set(1, 2, -std::sin(1.5707964f));
    EXPECT_EQ(Camera::viewMatrix(Vector3f(), Vector3f(1, 1, 1), Quatf()), rx);

    const Matrix4x4Col moved = Camera::viewMatrix(Vector3f(1, 2, 3), Vector3f(2, 1, 1), Quatf());
    // The view undoes the camera's placement in reverse order: first the translation by
    // (-1,-2,-3), then the scale by 1/2 in x, and the fixed turn last.
    expectMatrixNear(moved,
                     rx * Matrix4x4Col::scale(Vector3f(0.5f, 1, 1)) *
                         Matrix4x4Col::translation(Vector3f(-1, -2, -3)),
                     1e-6f);
    // A camera turned to look along -z in our axes sees a point before it straight ahead.
    Quatf level;
    level.fromBlenderEuler(Vector3f(kPi / 2, 0, 0));
    const Vector3f eye =
        Camera::viewMatrix(Vector3f(), Vector3f(1, 1, 1), level).transformPoint(Vector3f(0, 0, -5));
    EXPECT_NEAR(eye.x, 0, 1e-5f);
    EXPECT_NEAR(eye.y, 0, 1e-5f);
    EXPECT_NEAR(eye.z, -5, 1e-5f);
}

// A field of pi/2 with near 1 gives a half height of 1, and the aspect of 2 a half width of 2, so
// m[0] is 0.5 and m[5] is 1. With far 3, m[10] is -(3+1)/(3-1) = -2 and m[14] is -2*3*1/(3-1) =
// -3.
TEST(CameraTables, Projection) {
    const Matrix4x4Col p = Camera::projectionMatrix(kPi / 2, 2.0f, 1.0f, 3.0f);
    const float top = std::tan(kPi / 4);
    Matrix4x4Col expected;
    for (float& value : expected.m)
        value = 0;
    expected.m[0] = 2.0f / (4 * top);
    expected.m[5] = 2.0f / (2 * top);
    expected.m[10] = -2.0f;
    expected.m[11] = -1.0f;
    expected.m[14] = -3.0f;
    expectMatrixNear(p, expected, 1e-6f);
    // A far plane at or before the near plane has no depth to divide by, and the result is then
    // the default matrix.
    EXPECT_EQ(Camera::projectionMatrix(1.0f, 1.0f, 5.0f, 5.0f), Matrix4x4Col());
    EXPECT_EQ(Camera::projectionMatrix(1.0f, 1.0f, 5.0f, 1.0f), Matrix4x4Col());
}

TEST(CameraTables, UpdateBuildsTheFrustumOrNone) {
    Camera camera;
    camera.fov = 1.0f;
    camera.update();
    EXPECT_EQ(camera.frustum.count, 6);
    // No depth range means no projection and no planes. That is not an error: the culling test
    // lets everything through when there are none.
    camera.far = camera.near;
    camera.update();
    EXPECT_EQ(camera.frustum.count, 0);
    EXPECT_EQ(camera.mMatProj, Matrix4x4Col());
}

// A scale part too near 0 cannot be inverted, whatever its sign, and a field of view has to lie
// strictly between 0 and pi. NaN and infinity are refused in scale, lens and position alike.
TEST(CameraTables, ValuesThatMakeNoViewAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3f scale;
        float fov;
        Vector3f position;
    };
    const Case cases[] = {
        {Vector3f(0, 1, 1), 1.0f, Vector3f()},          {Vector3f(1, 1e-11f, 1), 1.0f, Vector3f()},
        {Vector3f(1, 1, -1e-12f), 1.0f, Vector3f()},    {Vector3f(1, 1, 1), 0.0f, Vector3f()},
        {Vector3f(1, 1, 1), kPi, Vector3f()},           {Vector3f(1, 1, 1), -1.0f, Vector3f()},
        {Vector3f(1, 1, 1), nan, Vector3f()},           {Vector3f(nan, 1, 1), 1.0f, Vector3f()},
        {Vector3f(1, 1, 1), 1.0f, Vector3f(inf, 0, 0)},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.name = "eye";
        camera.scale = c.scale;
        camera.fov = c.fov;
        camera.position = c.position;
        EXPECT_THROW(camera.update(), Pelkar::Exception) << c.scale.x << " " << c.scale.y << " " << c.fov;
    }
    // Finite but so large that the clip planes lose their direction.
    Camera huge;
    // The inverse scale is 1e-25, and its square of 1e-50 is smaller than a float can hold.
    huge.scale = Vector3f(1e25f, 1e25f, 1e25f);
    huge.fov = 1.0f;
    EXPECT_THROW(huge.update(), Pelkar::Exception);
    // Values close to the limits that still have to work: a negative scale, one as small as 1e-9,
    // and a lens just short of pi.
    Camera fine;
    fine.scale = Vector3f(-1, 1e-9f, 2);
    fine.fov = 3.1f;
    EXPECT_NO_THROW(fine.update());
}

// Values outside the range are moved to the nearer bound, while 1.0 and 3.1 pass unchanged. pi
// itself becomes the maximum, so that bound lies below it.
TEST(CameraTables, APlayingLensIsHeldInsideTheRangeAndTheBoundsMakeAView) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float min = Camera::kMinLens, max = Camera::kMaxLens;
    const float cases[][2] = {{-2.0f, min}, {0.0f, min}, {1e-5f, min}, {1.0f, 1.0f},
                              {3.1f, 3.1f}, {kPi, max},  {7.0f, max}};
    for (const auto& c : cases)
        EXPECT_EQ(Camera::playableLens(c[0]), c[1]) << c[0];
    // Clamping does not hide a NaN; it comes through and is left for update() to refuse.
    EXPECT_TRUE(std::isnan(Camera::playableLens(nan)));
    // Both bounds are tried with the engine's own near and far planes, as a clamped lens has to
    // give a working view there.
    for (float lens : {min, max}) {
        Camera camera;
        camera.name = "eye";
        camera.near = Engine::kNear;
        camera.far = Engine::kFar;
        camera.fov = lens;
        EXPECT_NO_THROW(camera.update()) << lens;
        EXPECT_EQ(camera.frustum.count, 6) << lens;
    }
}

// Checks the tracks as a whole before any frame is played. The steps change one thing at a time,
// so that each refusal has one possible cause.
TEST(CameraTables, TracksThatCanReachNoViewAreRefusedAtLoad) {
    Camera camera;
    camera.name = "eye";
    camera.lensTrack.mValue.mBaseValue = 0.8f;
    EXPECT_THROW(camera.checkTracks(), Pelkar::Exception); // the file's default scale is 0
    for (y3d::TrackBlenderFloat* channel :
         {&camera.scaleTrack.mX, &camera.scaleTrack.mY, &camera.scaleTrack.mZ})
        channel->mBaseValue = 1.0f;
    EXPECT_NO_THROW(camera.checkTracks());
    y3d::TrackBlenderFloat::Key key;
    key.mTime = 1.0f;
    key.mValue = 4.0f; // past pi
    camera.lensTrack.mValue.mKeys.push_back(key);
    EXPECT_THROW(camera.checkTracks(), Pelkar::Exception);
    // The value is put right first, so that the infinite handle time alone can cause the last
    // refusal.
    camera.lensTrack.mValue.mKeys[0].mValue = 1.0f;
    camera.lensTrack.mValue.mKeys[0].mRightTime = std::numeric_limits<float>::infinity();
    EXPECT_THROW(camera.checkTracks(), Pelkar::Exception);
}

// A sphere is culled when its centre lies at least its radius behind one plane; touching counts as
// outside. At x = -2 with radius 2 it is culled, and at -1.999 it is not.
TEST(Culling, TouchingFromOutsideIsCulled) {
    MathBase::Frustum frustum;
    EXPECT_FALSE(Engine::isCulled(frustum, Vector3f(-1e9f, 0, 0), 1.0f)); // no planes, nothing culled
    frustum.count = 1;
    frustum.planes[0] = MathBase::Planef(1, 0, 0, 0);
    EXPECT_TRUE(Engine::isCulled(frustum, Vector3f(-2, 0, 0), 2.0f));
    EXPECT_FALSE(Engine::isCulled(frustum, Vector3f(-1.999f, 0, 0), 2.0f));
    EXPECT_TRUE(Engine::isCulled(frustum, Vector3f(-3, 5, 5), 2.0f));
    frustum.count = 2;
    // This plane measures 1 - y. At y = 4 the distance is -3, beyond the radius of 2, while at 2.5
    // it is -1.5 and the sphere still reaches in. The first plane gives 0 for both points and lets
    // them pass.
    frustum.planes[1] = MathBase::Planef(0, -1, 0, 1);
    EXPECT_TRUE(Engine::isCulled(frustum, Vector3f(0, 4, 0), 2.0f));
    EXPECT_FALSE(Engine::isCulled(frustum, Vector3f(0, 2.5f, 0), 2.0f));
}

// Jobs over submeshes of three buffer records, made in list order.
class JobOrder : public ::testing::Test {
protected:
    // The order of creation matters, since jobs are sorted by the serial of their records.
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            mBuffers.push_back(new Pelkar::BufferARB(static_cast<GLuint>(100 + i), GL_V3F));
    }
    // The submeshes in these tests have mInited false, so their destructors leave the buffers
    // alone and the one reference to each is dropped here.
    void TearDown() override {
        for (Pelkar::BufferARB* buffer : mBuffers)
            buffer->decRef();
    }
    // The job keeps the addresses of both arguments, so they have to outlive it.
    Pelkar::RenderManager::Job job(const Pelkar::Submesh& submesh, const Pelkar::Material& material) {
        Pelkar::RenderManager::Job j;
        j.submesh = &submesh;
        j.material = &material;
        return j;
    }
    std::vector<Pelkar::BufferARB*> mBuffers;
};

// The vertex buffer decides first, then the index buffer. b has the oldest vertex buffer; a, d and
// c share the next one and follow by index buffer: none, the first, the third.
TEST_F(JobOrder, ByVertexBufferThenIndexBuffer) {
    Pelkar::Submesh a, b, c, d;
    a.vertexBuffer = mBuffers[1];
    b.vertexBuffer = mBuffers[0];
    c.vertexBuffer = mBuffers[1];
    c.indexBuffer = mBuffers[2];
    d.vertexBuffer = mBuffers[1];
    d.indexBuffer = mBuffers[0];
    Pelkar::Material m, n;
    EXPECT_TRUE(job(b, m) < job(a, m));
    EXPECT_FALSE(job(a, m) < job(b, m));
    EXPECT_TRUE(job(a, m) < job(d, m)); // no index buffer counts lowest
    EXPECT_TRUE(job(d, m) < job(c, m));
    EXPECT_FALSE(job(c, m) < job(d, m));
    // Same buffers, untextured materials: equivalent either way round.
    EXPECT_FALSE(job(a, m) < job(a, n));
    EXPECT_FALSE(job(a, n) < job(a, m));
    // A job is not less than itself, which std::sort and its kin require of an ordering.
    EXPECT_FALSE(job(a, m) < job(a, m));

    // Added out of order as c, a, b, d, and expected back as b, a, d, c. Only a has flag 1, which
    // shows that a job's data moves along with it.
    Pelkar::RenderManager manager;
    manager.add(&c, &m, Matrix4x4Col(), 0);
    manager.add(&a, &m, Matrix4x4Col(), 1);
    manager.add(&b, &n, Matrix4x4Col(), 0);
    manager.add(&d, &m, Matrix4x4Col(), 0);
    manager.sort();
    ASSERT_EQ(manager.mJobs.size(), 4u);
    EXPECT_EQ(manager.mJobs[0].submesh, &b);
    EXPECT_EQ(manager.mJobs[1].submesh, &a);
    EXPECT_EQ(manager.mJobs[1].flags, 1);
    EXPECT_EQ(manager.mJobs[2].submesh, &d);
    EXPECT_EQ(manager.mJobs[3].submesh, &c);
    // clear() has to empty the list but keep its memory, so that the next frame can fill it
    // without allocating again.
    const size_t capacity = manager.mJobs.capacity();
    manager.clear();
    EXPECT_TRUE(manager.mJobs.empty());
    EXPECT_EQ(manager.mJobs.capacity(), capacity);
    EXPECT_GE(capacity, 100u);
}

// Where the records lie in memory changes from run to run; the order they were
// made in does not, and only it orders the jobs.
TEST_F(JobOrder, ARecordMadeLaterSortsLaterWhereverItLies) {
    // Drops the oldest record so that a new one can take its place; TearDown() then releases the
    // replacement through the same slot.
    mBuffers[0]->decRef();
    // Most likely in the memory just freed, below the older records.
    mBuffers[0] = new Pelkar::BufferARB(103, GL_V3F);
    Pelkar::Submesh older, newer;
    older.vertexBuffer = mBuffers[2];
    newer.vertexBuffer = mBuffers[0];
    Pelkar::Material m;
    // The serial is what has to differ, since the addresses may compare either way.
    EXPECT_LT(mBuffers[2]->serial, mBuffers[0]->serial);
    EXPECT_TRUE(job(older, m) < job(newer, m));
    EXPECT_FALSE(job(newer, m) < job(older, m));
}

// Shininess is half the hardness, rounded down and held between 0 and 127: 50 gives 25, 255 gives
// 127 instead of 127.5, and -4 gives 0.
TEST(Materials, HardnessGivesShininess) {
    const float hardness[] = {300, -4, 50, 254, 255, 0};
    const float shininess[] = {127, 0, 25, 127, 127, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pelkar::Material::shininessFromHardness(hardness[i]), shininess[i]) << hardness[i];
}

// Pins what a material has before a scene sets it: it applies to both sides, is lit, has no
// texture, and its diffuse colour is opaque.
TEST(Materials, Defaults) {
    const Pelkar::Material material;
    EXPECT_EQ(material.mWhatSide, static_cast<GLenum>(GL_FRONT_AND_BACK));
    EXPECT_EQ(material.mDiffuse[0], 1.0f);
    EXPECT_EQ(material.mDiffuse[1], 0.0f);
    EXPECT_EQ(material.mDiffuse[3], 1.0f);
    EXPECT_EQ(material.mSpecular[3], 0.0f);
    EXPECT_FALSE(material.shadeless);
    EXPECT_TRUE(material.texture.isNull());
}

// The factor is one over the distance, so 4 gives 0.25. Zero, negative and NaN distances give 0,
// meaning no falloff.
TEST(Lights, AttenuationOfDistance) {
    EXPECT_EQ(Pelkar::Light::linearAttenuation(4.0f), 0.25f);
    EXPECT_EQ(Pelkar::Light::linearAttenuation(0.0f), 0.0f);
    EXPECT_EQ(Pelkar::Light::linearAttenuation(-3.0f), 0.0f);
    EXPECT_EQ(Pelkar::Light::linearAttenuation(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // The inverse of so small a distance overflows to infinity, which also has to become 0.
    EXPECT_EQ(Pelkar::Light::linearAttenuation(1e-45f), 0.0f);
}

// The parent is updated first, and the light then adds its own 2 in y to the parent's 10 in x.
// Were it to use an older parent matrix, it would trail one frame behind.
TEST(Lights, FollowTheirParentInTheSameFrame) {
    Node parent(nullptr);
    animate(parent, Vector3f(10, 0, 0), Vector3f(1, 1, 1));
    parent.updateKeyframing(0.0f);
    Pelkar::Drev::Light light(&parent);
    light.locationTrack.mY.mBaseValue = 2;
    light.colorTrack.mR.mBaseValue = 0.5f;
    light.distanceTrack.mValue.mBaseValue = 4;
    light.updateKeyframing(0.0f);
    EXPECT_EQ(light.position, Vector3f(10, 2, 0));
    EXPECT_EQ(light.mColor[0], 0.5f);
    EXPECT_EQ(light.distance, 4.0f);
    EXPECT_EQ(light.mAmbient[0], 0.0f);
}

// An empty path stays empty, because a lone slash would point to the root of the file system. A
// slash already there is not doubled.
TEST(Paths, TexturePathGetsItsSlash) {
    EXPECT_EQ(Engine::normaliseTexturePath(""), "");
    EXPECT_EQ(Engine::normaliseTexturePath("pictures"), "pictures/");
    EXPECT_EQ(Engine::normaliseTexturePath("pictures/"), "pictures/");
    EXPECT_EQ(Engine::normaliseTexturePath("a/b"), "a/b/");
}

// An exact name wins wherever it stands: x is found although a wildcard comes after it. With no
// match the last wildcard counts, so z gives 3 and not 1. The element called other has the name y
// but the wrong tag and is passed over.
TEST(Paths, FindXmlIteratorPrefersTheNameThenTheLastWildcard) {
    Xml::XmlParser document;
    document.parse(
        std::string("<doc><root><item name=\"*\" v=\"1\"/><item name=\"x\" v=\"2\"/><other name=\"y\"/>"
                    "<item name=\"*\" v=\"3\"/><item name=\"y\" v=\"4\"/></root></doc>"));
    // The constant reference selects the createIterator() that returns an IteratorConst.
    const Xml::XmlParser& constant = document;
    Xml::IteratorConst root = constant.createIterator("root");
    // The iterator starts before the first element and has to be advanced once to stand on it.
    ASSERT_TRUE(++root);
    EXPECT_EQ(Engine::findXmlIterator(root, "item", "y")->getValue("v"), "4");
    EXPECT_EQ(Engine::findXmlIterator(root, "item", "x")->getValue("v"), "2");
    EXPECT_EQ(Engine::findXmlIterator(root, "item", "z")->getValue("v"), "3");
    EXPECT_TRUE(Engine::findXmlIterator(root, "none", "z").isAtEnd());
}

// The scene tree without meshes: dummies, lights and cameras need no upload.
class Tree : public ::testing::Test {
protected:
    Tree() : mEngine(kVbo) {}

    // Sets a scale of 1, because the file's default of 0 would flatten the node. An animated node
    // moves in x from the default key to 3 at time 1, in a straight line.
    template <class T> T* add(y3d::SceneNode& parent, T* node, bool animated) {
        node->setScale(Vector3f(1, 1, 1));
        if (animated) {
            y3d::TrackBlenderFloat::Key a, b;
            b.mTime = 1.0f;
            b.mValue = 3.0f;
            node->mLocation.mX.mKeys = {a, b};
            node->mLocation.mX.mInterpolation = y3d::TrackBlenderFloat::InterpolationLinear;
        }
        return parent.addChild(node);
    }

    Engine mEngine;
    y3d::Manager mFile;
};

// Builds a tree with one example of each rule. Dummies become nodes in pre-order. What hangs under
// a camera, a light or an armature is left out, and so is a camera that is not at the top of the
// scene.
TEST_F(Tree, StaticUnderAnimatedIsDynamicAndTheListIsPreOrder) {
    y3d::Scene* scene = mFile.addScene("s");
    y3d::Dummy* still = add(*scene, new y3d::Dummy("still"), false);
    y3d::Dummy* stillChild = add(*still, new y3d::Dummy("still child"), false);
    y3d::Dummy* moving = add(*stillChild, new y3d::Dummy("moving"), true);
    add(*moving, new y3d::Dummy("carried"), false);
    add(*scene, new y3d::Dummy("second root"), false);
    y3d::Camera* lens = add(*scene, new y3d::Camera("eye"), false);
    add(*lens, new y3d::Dummy("under camera"), false);
    add(*still, new y3d::Camera("dropped"), false);
    y3d::Light* lamp = add(*moving, new y3d::Light("lamp"), false);
    add(*lamp, new y3d::Dummy("under light"), false);
    y3d::Armature* bones = add(*scene, new y3d::Armature(), false);
    add(*bones, new y3d::Dummy("under armature"), false);

    mEngine.loadNode(nullptr, scene, &mFile, true);
    std::vector<std::string> order, dynamic;
    for (const Node* node : mEngine.nodes)
        order.push_back(node->name);
    for (const Node* node : mEngine.dynamicNodes)
        dynamic.push_back(node->name);
    EXPECT_EQ(order, (std::vector<std::string>{"still", "still child", "moving", "carried", "second root"}));
    // carried has no animation of its own but is listed, because its parent moves and its world
    // matrix has to be computed again each frame.
    EXPECT_EQ(dynamic, (std::vector<std::string>{"moving", "carried"}));
    ASSERT_EQ(mEngine.cameras.size(), 1u);
    EXPECT_EQ(mEngine.cameras[0]->name, "eye");
    ASSERT_EQ(mEngine.lights.size(), 1u);
    // The light is not a node, yet it keeps the node it hangs on as its parent and so can follow
    // it.
    EXPECT_EQ(mEngine.lights[0]->parent, mEngine.findNode("moving"));
    // The flag speaks of the node's own tracks only, which is why a node can be static and still
    // be in the dynamic list.
    EXPECT_TRUE(mEngine.findNode("carried")->isStatic);
    // Just the child dummy; the dropped camera leaves no trace among the children.
    EXPECT_EQ(mEngine.findNode("still")->children.size(), 1u);
    EXPECT_EQ(mEngine.getCamera("eye"), mEngine.cameras[0]);
    EXPECT_EQ(mEngine.getCamera("nobody"), nullptr);

    // The carried node follows its animated parent; the still ones keep their matrices.
    const Matrix4x4Col before = mEngine.findNode("still")->world;
    // At time 1 the animated node has reached x = 3, and both the carried node and the lamp have
    // to show it after this one call.
    mEngine.updateKeyframing(1.0f);
    EXPECT_EQ(mEngine.findNode("carried")->world.getTranslation().x, 3.0f);
    EXPECT_EQ(mEngine.findNode("still")->world, before);
    EXPECT_EQ(mEngine.lights[0]->position.x, 3.0f);
    // No active camera until a load makes one; naming none leaves it so.
    mEngine.setActiveCamera("nobody");
    EXPECT_EQ(mEngine.getActiveCamera(), nullptr);
    mEngine.setActiveCamera("eye");
    ASSERT_EQ(mEngine.getActiveCamera(), mEngine.cameras[0]);
    EXPECT_EQ(mEngine.getActiveCamera()->far, 2000.0f);
}

// A camera is checked when it is to be played with, not when it is built: a
// file's unused cameras cannot stop it.
TEST_F(Tree, ACameraWithoutScaleIsBuiltButNeverMadeActive) {
    y3d::Scene* scene = mFile.addScene("s");
    // Added without the helper above, which would set the scale to 1; the scale of 0 is the point
    // here.
    y3d::Camera* lens = scene->addChild(new y3d::Camera("flat"));
    lens->setLocation(Vector3f(1, 2, 3));
    mEngine.loadNode(nullptr, scene, &mFile, true);
    ASSERT_EQ(mEngine.cameras.size(), 1u);
    try {
        // The build accepted the camera, so the error has to come from here, with the camera's
        // name in it.
        mEngine.setActiveCamera("flat");
        FAIL() << "a camera of scale 0 was made active";
    } catch (const Pelkar::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("'flat'"), std::string::npos) << error.what();
    }
    // The refused camera must not be left behind as the active one.
    EXPECT_EQ(mEngine.getActiveCamera(), nullptr);
}

} // namespace
