// Small scenes made in the test, loaded and drawn in a real GL context: load
// errors, one upload per shared mesh, buffers bound only when they change,
// lights and materials as GL reads them back.
#include "pk_bufferarb.h"
#include "pk_camera.h"
#include "pk_drev.h"
#include "pk_drevlight.h"
#include "pk_exception.h"
#include "pk_glextensions.h"
#include "pk_mesh.h"
#include "pk_node.h"
#include "pk_submesh.h"

#include "am.h"
#include "tn_exception.h"
#include "ts_golden.h"
#include "ts_gltest.h"
#include "xml.h"
#include "y3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using MathBase::Vector3f;
using Pelkar::Drev::Engine;
using Pelkar::Drev::Node;

// A square of columns x columns quads in the z = 0 plane, facing +z.
y3d::Submesh* grid(const std::string& material, int columns, bool normals, bool uvs) {
    // With columns = 1 this gives 4 vertices and 6 indices, and with columns = 12 it gives 13 * 13
    // = 169 vertices and 12 * 12 * 6 = 864 indices. The tests rely on these sizes to choose the
    // index type.
    y3d::Submesh* submesh = new y3d::Submesh(material);
    std::vector<Vector3f> positions, up, coords;
    std::vector<y3d::Index> indices;
    // Both loops run to columns inclusive, because a row of n quads needs n + 1 vertices.
    // Neighbouring quads share vertices, so the index loops below must step by columns + 1 per
    // row.
    for (int j = 0; j <= columns; ++j)
        for (int i = 0; i <= columns; ++i) {
            positions.push_back(
                Vector3f(static_cast<float>(i) / columns - 0.5f, static_cast<float>(j) / columns - 0.5f, 0));
            up.push_back(Vector3f(0, 0, 1));
            coords.push_back(Vector3f(static_cast<float>(i) / columns, static_cast<float>(j) / columns, 0));
        }
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < columns; ++i) {
            // a to d run around the quad counter-clockwise as seen from +z, which matches the
            // normals. For columns = 1 they are 0, 1, 3 and 2, giving the triangles 0 1 3 and 0 3
            // 2.
            const unsigned a = j * (columns + 1) + i, b = a + 1, c = a + columns + 2, d = a + columns + 1;
            for (unsigned index : {a, b, c, a, c, d})
                indices.push_back(index);
        }
    submesh->setIndices(indices);
    submesh->setPositions(positions);
    // Normals and texture coordinates stay optional because the engine picks its vertex format by
    // what is there. With both, the tests expect GL_T2F_N3F_V3F.
    if (normals)
        submesh->setNormals(up);
    if (uvs)
        submesh->addUVW(coords);
    // The box has no thickness in z, as the grid is flat. addMesh takes it over for the whole
    // mesh.
    submesh->setBoundingBox(MathBase::AABBpointsf(Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0)));
    return submesh;
}

// Expects a mesh of this one submesh, so the submesh's box can serve as the mesh's box. The error
// case for a mesh without a box calls file.addMesh directly to leave that step out.
y3d::Mesh* addMesh(y3d::Manager& file, const std::string& name, y3d::Submesh* submesh) {
    y3d::Mesh* mesh = file.addMesh(name);
    mesh->addSubmesh(submesh);
    mesh->setBoundingBox(submesh->mBoundingBox);
    return mesh;
}

// image is the name of an image entry, not a file name. The entry itself comes from a separate
// file.addImage call, and naming one that was never added is a load error. An empty name gives a
// material without a texture.
y3d::Material* addMaterial(y3d::Manager& file, const std::string& name, const y3d::Color4f& diffuse,
                           const std::string& image = "") {
    y3d::Material* material = file.addMaterial(name);
    y3d::Material::Attribute* attribute = material->addAttribute("diffuse", diffuse);
    if (!image.empty())
        attribute->addTexture("t", image);
    return material;
}

// The scale has to be set here: a node added without this helper keeps scale 0, which the camera
// error cases use on purpose. The node's own type is returned, so callers can go on setting its
// fields.
template <class T> T* placed(y3d::SceneNode& parent, T* node, const Vector3f& at) {
    node->setLocation(at);
    node->setScale(Vector3f(1, 1, 1));
    return parent.addChild(node);
}

// A camera at z = 3 looking down -z at the origin.
y3d::Camera* addCamera(y3d::Scene& scene) {
    y3d::Camera* camera = placed(scene, new y3d::Camera("cam"), Vector3f(0, 0, 3));
    camera->setEulerRotation(Vector3f(1.5707964f, 0, 0));
    // The lens is an angle in radians, here about 46 degrees. It has to lie strictly between 0 and
    // pi for the camera to be playable.
    camera->mLens.mValue.mBaseValue = 0.8f;
    return camera;
}

// The distance ends up as GL's linear attenuation, 1 / distance: 4 reads back as 0.25. A distance
// of 0 stands for no fall-off and reads back as 0.
y3d::Light* addLight(y3d::SceneNode& parent, const std::string& name, float distance) {
    y3d::Light* light = placed(parent, new y3d::Light(name), Vector3f(0, 0, 2));
    light->mDistance.mValue.mBaseValue = distance;
    return light;
}

class GLUpload : public TestSupport::GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before going on without a usable context.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each test gets a folder of its own name, so the s.y3d and s.xml of one test can't be
        // picked up by another.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // mkdir makes one level at a time, so the parent comes first. The results are not looked
        // at because the folders may remain from an earlier run.
        mkdir(YD_OUTPUT_DIR "/gl_upload", 0755);
        mFolder = std::string(YD_OUTPUT_DIR) + "/gl_upload/" + test + "/";
        mkdir(mFolder.c_str(), 0755);
        ASSERT_EQ(mArchives.addArchive(mFolder), 0);
        // 4 x 4 pixels of 4 bytes each, all 128.
        const std::vector<unsigned char> grey(4 * 4 * 4, 128);
        ASSERT_TRUE(TestSupport::writePng(mFolder + "grey.png", grey.data(), 4, 4));
    }
    void TearDown() override {
        // The engine deletes its GL buffers when it is destroyed, so it has to go before the base
        // class takes down what it set up.
        mEngine.reset();
        GLDeviceTest::TearDown();
    }

    // An ASSERT in a helper leaves only the helper: the test is marked as failed but its body runs
    // on. The same holds for write below.
    void writeText(const std::string& name, const std::string& text) {
        FILE* file = std::fopen((mFolder + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // The file as "s.y3d" and a description "s.xml" naming it.
    void write(const y3d::Manager& file) {
        ASSERT_TRUE(file.save(mFolder + "s.y3d"));
        writeText("s.xml", "<d><scene filename=\"s.y3d\" texturepath=\"\" name=\"s\"/></d>");
    }
    // The engine is stored in mEngine before its load is called. When load throws, the test can
    // therefore still look at the state the failed engine was left in.
    Engine& load(const std::string& description = "s.xml") {
        mEngine.reset(new Engine());
        mEngine->load(mArchives, description);
        return *mEngine;
    }

    static GLint binding(GLenum which) {
        // Starts at -1, so that a query which writes nothing isn't mistaken for binding 0.
        GLint value = -1;
        glGetIntegerv(which, &value);
        return value;
    }

    std::string mFolder;
    AM::ArchiveManager mArchives;
    // Declared after mArchives, so it is destroyed first even when TearDown did not reset it. The
    // engine is handed the archive manager by load.
    std::unique_ptr<Engine> mEngine;
};

struct ErrorCase {
    const char* name;
    const char* message; // the whole text, or a part of it when partial
    bool partial;
    // Fills the file before it is saved. The scene it gets is already part of that file and is the
    // one s.xml names.
    std::function<void(y3d::Manager&, y3d::Scene&)> build;
};

// Each case breaks one thing and keeps the rest of its data valid, so that the expected message
// can't be caused by something else. None of the scenes needs a working camera, since loading
// without one is allowed.
const ErrorCase kErrors[] = {
    {"missing mesh",
     "The mesh named 'ghost' was not found! Tip: Y3D doesn't export meshes with 0 faces! Check using "
     "Outliner in "
     "blender!",
     false, [](y3d::Manager&, y3d::Scene& s) { placed(s, new y3d::MeshInstance("n", "ghost"), Vector3f()); }},
    {"no material name", "Mesh 'm' has no material for index 0", false,
     [](y3d::Manager& f, y3d::Scene& s) {
         addMesh(f, "m", grid("", 1, true, false));
         placed(s, new y3d::MeshInstance("n", "m"), Vector3f());
     }},
    {"unknown material", "Could not find material 'nope' for submesh in 'n'", false,
     [](y3d::Manager& f, y3d::Scene& s) {
         // The message names the instance 'n' and not the mesh 'm', because an instance can put
         // its own material in place of the mesh's.
         addMesh(f, "m", grid("nope", 1, true, false));
         placed(s, new y3d::MeshInstance("n", "m"), Vector3f());
     }},
    {"texture without image", "'lost'", true,
     [](y3d::Manager& f, y3d::Scene&) { addMaterial(f, "paint", y3d::Color4f(1, 1, 1, 1), "lost"); }},
    {"index past positions", "'m'", true,
     [](y3d::Manager& f, y3d::Scene& s) {
         addMaterial(f, "a", y3d::Color4f(1, 1, 1, 1));
         // The grid has four positions, so 3 is the highest valid index. Writing 4 tests the first
         // value past the end.
         y3d::Submesh* sub = grid("a", 1, true, false);
         (*sub->mIndices)[4] = y3d::Index(4);
         addMesh(f, "m", sub);
         placed(s, new y3d::MeshInstance("n", "m"), Vector3f());
     }},
    {"short normals", "'m'", true,
     [](y3d::Manager& f, y3d::Scene& s) {
         addMaterial(f, "a", y3d::Color4f(1, 1, 1, 1));
         y3d::Submesh* sub = grid("a", 1, true, false);
         // Three normals for four positions: one too few is enough to be refused.
         sub->mNormals->resize(3);
         addMesh(f, "m", sub);
         placed(s, new y3d::MeshInstance("n", "m"), Vector3f());
     }},
    {"vertex colours", "0x13", true,
     [](y3d::Manager& f, y3d::Scene& s) {
         addMaterial(f, "a", y3d::Color4f(1, 1, 1, 1));
         y3d::Submesh* sub = grid("a", 1, true, false);
         // Four colours for four vertices, so the count is right and the refusal is about having
         // colours at all.
         sub->addColors(std::vector<y3d::Color4f>(4, y3d::Color4f(1, 1, 1, 1)));
         addMesh(f, "m", sub);
         placed(s, new y3d::MeshInstance("n", "m"), Vector3f());
     }},
    {"mesh without box", "'m'", true,
     [](y3d::Manager& f, y3d::Scene& s) {
         addMaterial(f, "a", y3d::Color4f(1, 1, 1, 1));
         y3d::Mesh* mesh = f.addMesh("m");
         mesh->addSubmesh(grid("a", 1, true, false));
         placed(s, new y3d::MeshInstance("n", "m"), Vector3f());
     }},
    {"camera of scale 0", "'flat'", true,
     [](y3d::Manager&, y3d::Scene& s) {
         // Added without placed, which leaves the scale at 0. The lens is set to a good value so
         // that only the scale is wrong.
         y3d::Camera* camera = s.addChild(new y3d::Camera("flat"));
         camera->mLens.mValue.mBaseValue = 0.8f;
     }},
    {"camera lens of pi", "'wide'", true,
     [](y3d::Manager&, y3d::Scene& s) {
         // The reverse of the case above: placed gives a valid scale, and the lens sits at the
         // upper end of the range, which is itself excluded.
         y3d::Camera* camera = placed(s, new y3d::Camera("wide"), Vector3f());
         camera->mLens.mValue.mBaseValue = 3.1415927f;
     }},
};

// The scene file's name, then what is wrong with which of its objects.
TEST_F(GLUpload, SceneDataErrorsNameTheFileAndWhatIsWrongAndForgetTheArchives) {
    const std::string file = "'s.y3d': ";
    for (const ErrorCase& c : kErrors) {
        y3d::Manager scene;
        c.build(scene, *scene.addScene("s"));
        write(scene);
        try {
            load();
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Pelkar::Exception& error) {
            const std::string told = error.what();
            EXPECT_EQ(told.rfind(file, 0), 0u) << c.name << ": " << told;
            const std::string rest = told.substr(std::min(file.size(), told.size()));
            if (c.partial)
                EXPECT_NE(rest.find(c.message), std::string::npos) << c.name << ": " << told;
            else
                EXPECT_EQ(rest, c.message) << c.name;
        }
        EXPECT_EQ(mEngine->archiveManager, nullptr) << c.name;
        EXPECT_EQ(mEngine->textureManager.getArchiveManager(), nullptr) << c.name;
        mEngine.reset();
    }
}

TEST_F(GLUpload, FileErrors) {
    y3d::Manager empty;
    ASSERT_TRUE(empty.save(mFolder + "empty.y3d"));
    writeText("noscene.xml", "<d><other/></d>");
    writeText("gone.xml", "<d><scene filename=\"gone.y3d\"/></d>");
    writeText("empty.xml", "<d><scene filename=\"empty.y3d\"/></d>");
    writeText("broken.xml", "<d><scene filename=");
    writeText("garbage.y3d", "not a scene file at all");
    writeText("garbage.xml", "<d><scene filename=\"garbage.y3d\"/></d>");
    struct Case {
        const char* description;
        const char* message;
    };
    const Case cases[] = {
        {"nothing.xml", "The scene description 'nothing.xml' could not be found!"},
        {"noscene.xml", "No scene in noscene.xml!"},
        {"gone.xml", "The scene 'gone.y3d' mentioned in 'gone.xml' could not be found"},
        {"empty.xml", "No scenes in 'empty.y3d' mentioned from 'empty.xml'"},
    };
    for (const Case& c : cases) {
        try {
            load(c.description);
            ADD_FAILURE() << c.description << " loaded";
        } catch (const Pelkar::Exception& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(mEngine->archiveManager, nullptr);
    }
    // The other layers' errors keep their type and text, behind the file's name.
    try {
        load("broken.xml");
        ADD_FAILURE() << "broken.xml loaded";
    } catch (const Xml::XmlException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("'broken.xml': ", 0), 0u) << error.what();
    }
    EXPECT_EQ(mEngine->archiveManager, nullptr);
    try {
        load("garbage.xml");
        ADD_FAILURE() << "garbage.xml loaded";
    } catch (const y3d::Exception& error) {
        EXPECT_EQ(std::string(error.what()).rfind("'garbage.y3d': ", 0), 0u) << error.what();
    }
    EXPECT_EQ(mEngine->textureManager.getArchiveManager(), nullptr);

    // A scene file that is there but damaged says so, not that it is missing.
    writeText("packed.y3d", std::string(200, 'y'));
    writeText("packed.xml", "<d><scene filename=\"packed.y3d\"/></d>");
    const std::string zip = "cd '" + mFolder + "' && zip -q -0 pack.zip packed.y3d && rm packed.y3d";
    ASSERT_EQ(std::system(zip.c_str()), 0) << "zip is installed by scripts/setup";
    FILE* pack = std::fopen((mFolder + "pack.zip").c_str(), "r+b");
    ASSERT_NE(pack, nullptr);
    std::fseek(pack, 30 + 10 + 100, SEEK_SET); // local header, name, then the stored bytes
    std::fputc('n', pack);
    std::fclose(pack);
    ASSERT_GE(mArchives.addArchive("zip://" + mFolder + "pack.zip"), 0);
    try {
        load("packed.xml");
        ADD_FAILURE() << "a damaged scene file loaded";
    } catch (const Pelkar::Exception& error) {
        const std::string told = error.what();
        EXPECT_EQ(told.rfind("The scene 'packed.y3d' mentioned in 'packed.xml' could not be read: ", 0), 0u)
            << told;
        EXPECT_NE(told.find("is damaged"), std::string::npos) << told;
    }

    // A picture the scene file names and the archives lack: both files are named.
    y3d::Manager pictureless;
    addMaterial(pictureless, "paint", y3d::Color4f(1, 1, 1, 1), "img");
    pictureless.addImage("img", "missing.png");
    pictureless.addScene("s");
    write(pictureless);
    try {
        load();
        ADD_FAILURE() << "loaded without its picture";
    } catch (const AM::Exception& error) {
        const std::string told = error.what();
        EXPECT_EQ(told.rfind("'s.y3d': ", 0), 0u) << told;
        EXPECT_NE(told.find("missing.png"), std::string::npos) << told;
    }
}

TEST_F(GLUpload, SharedMeshIsUploadedOnceAndDeletedWithTheEngine) {
    y3d::Manager file;
    addMaterial(file, "a", y3d::Color4f(1, 1, 1, 1));
    addMesh(file, "m", grid("a", 12, true, true)); // 169 vertices, 864 indices
    y3d::Scene* scene = file.addScene("s");
    // Three instances name the same mesh, so the engine should hold three nodes that point to one
    // mesh.
    for (const char* name : {"one", "two", "three"})
        placed(*scene, new y3d::MeshInstance(name, "m"), Vector3f());
    write(file);
    Engine& engine = load();
    ASSERT_EQ(engine.meshes.size(), 1u);
    ASSERT_EQ(engine.nodes.size(), 3u);
    for (const Node* node : engine.nodes)
        EXPECT_EQ(node->mesh, engine.meshes[0]);
    const Pelkar::Submesh& submesh = engine.meshes[0]->submeshes[0];
    ASSERT_TRUE(submesh.mInited);
    // Once the buffers are filled, the submesh must no longer point at the file's data.
    EXPECT_EQ(submesh.source, nullptr);
    // The nodes share the mesh, not the buffer, so the buffer counts one user even with three
    // instances.
    EXPECT_EQ(submesh.vertexBuffer->refCount, 1);
    EXPECT_EQ(submesh.vertexBuffer->format, static_cast<GLenum>(GL_T2F_N3F_V3F));
    ASSERT_NE(submesh.indexBuffer, nullptr);
    // The highest index is 168, which fits in a byte. The choice depends on the vertex count, not
    // on the 864 indices.
    EXPECT_EQ(submesh.indexBuffer->format, static_cast<GLenum>(GL_UNSIGNED_BYTE));
    EXPECT_EQ(submesh.mNumVertices, 169u);
    EXPECT_EQ(submesh.mNumIndices, 864u);
    // Uploading has to leave both bindings at 0, since a buffer left bound would change the
    // meaning of later array pointers.
    EXPECT_EQ(binding(GL_ARRAY_BUFFER_BINDING_ARB), 0);
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB), 0);

    typedef GLboolean (*IsBuffer)(GLuint);
    const IsBuffer isBuffer = reinterpret_cast<IsBuffer>(Pelkar::GLExt::lookup("glIsBufferARB"));
    // The names are copied out because submesh refers into the engine and is gone after the reset
    // below. GL can still be asked about the bare numbers.
    const GLuint vbo = submesh.vertexBuffer->ID, ibo = submesh.indexBuffer->ID;
    EXPECT_TRUE(isBuffer(vbo));
    EXPECT_TRUE(isBuffer(ibo));
    mEngine.reset();
    EXPECT_FALSE(isBuffer(vbo));
    EXPECT_FALSE(isBuffer(ibo));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLUpload, BuffersAreBoundOnlyWhenTheyChange) {
    y3d::Manager file;
    addMaterial(file, "a", y3d::Color4f(1, 1, 1, 1));
    // 18 * 18 = 324 vertices make 323 the highest index, which is past the 255 a byte can hold.
    addMesh(file, "wide", grid("a", 17, true, false)); // 324 vertices: 16-bit indices
    // Made without normals and coordinates, because grid would add four of each and the positions
    // are replaced by six below.
    y3d::Submesh* flat = grid("a", 1, false, false);
    // Six vertices for six indices: de-indexed.
    flat->setPositions({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 0),
                        Vector3f(1, 1, 0), Vector3f(0, 1, 0)});
    // One coordinate per position is needed. The values don't matter, only that the format gets a
    // texture part.
    flat->addUVW(std::vector<Vector3f>(6, Vector3f()));
    flat->setIndices(std::vector<y3d::Index>{0, 1, 2, 3, 4, 5});
    addMesh(file, "flat", flat);
    y3d::Scene* scene = file.addScene("s");
    placed(*scene, new y3d::MeshInstance("w", "wide"), Vector3f());
    placed(*scene, new y3d::MeshInstance("f", "flat"), Vector3f());
    write(file);
    Engine& engine = load();
    const Pelkar::Submesh& wide = engine.findNode("w")->mesh->submeshes[0];
    const Pelkar::Submesh& plain = engine.findNode("f")->mesh->submeshes[0];
    ASSERT_NE(wide.indexBuffer, nullptr);
    EXPECT_EQ(wide.indexBuffer->format, static_cast<GLenum>(GL_UNSIGNED_SHORT));
    EXPECT_EQ(plain.indexBuffer, nullptr);
    EXPECT_EQ(plain.vertexBuffer->format, static_cast<GLenum>(GL_T2F_V3F));
    // The count stays at six although there is no index buffer, as it is still the number of
    // vertices to draw.
    EXPECT_EQ(plain.mNumIndices, 6u);

    device().beginFrame();
    // The argument is the submesh drawn just before. Null means that nothing is known to be bound,
    // so both buffers have to be bound.
    wide.render(nullptr);
    EXPECT_EQ(binding(GL_ARRAY_BUFFER_BINDING_ARB), static_cast<GLint>(wide.vertexBuffer->ID));
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB), static_cast<GLint>(wide.indexBuffer->ID));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    // Drawn again right after itself: nothing is bound, so the zero set here
    // stays (the arrays keep the buffer they were declared from).
    Pelkar::GLExt::bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    wide.render(&wide);
    EXPECT_EQ(binding(GL_ARRAY_BUFFER_BINDING_ARB), 0);
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB), static_cast<GLint>(wide.indexBuffer->ID));
    // Puts back what render takes to be bound after wide. The next call relies on its argument
    // describing the real GL state.
    Pelkar::GLExt::bindBuffer(GL_ARRAY_BUFFER_ARB, wide.vertexBuffer->ID);
    // A de-indexed submesh after an indexed one unbinds the index buffer.
    plain.render(&wide);
    EXPECT_EQ(binding(GL_ARRAY_BUFFER_BINDING_ARB), static_cast<GLint>(plain.vertexBuffer->ID));
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB), 0);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // Going back from no index buffer to one must bind it again, although wide used the same
    // buffer two draws earlier.
    wide.render(&plain);
    EXPECT_EQ(binding(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB), static_cast<GLint>(wide.indexBuffer->ID));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    device().endFrame();
}

TEST_F(GLUpload, WithoutCameraDrawTouchesNothing) {
    y3d::Manager file;
    addMaterial(file, "a", y3d::Color4f(1, 1, 1, 1));
    addMesh(file, "m", grid("a", 1, true, false));
    placed(*file.addScene("s"), new y3d::MeshInstance("n", "m"), Vector3f());
    write(file);
    Engine& engine = load();
    ASSERT_EQ(engine.getActiveCamera(), nullptr);
    device().beginFrame();
    // The matrix mode and depth test are set to values that a real draw would be expected to
    // change. Finding them untouched afterwards shows that draw returned before setting up any
    // state.
    glMatrixMode(GL_TEXTURE);
    glDisable(GL_DEPTH_TEST);
    engine.updateKeyframing(1.0f);
    engine.draw();
    EXPECT_EQ(binding(GL_MATRIX_MODE), GL_TEXTURE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(engine.renderManager.mJobs.empty());
    // The test changed the matrix mode itself, so it goes back to the usual one before the frame
    // ends.
    glMatrixMode(GL_MODELVIEW);
    device().endFrame();
}

TEST_F(GLUpload, LightsBeyondEightAreUnusedAndNoDistanceMeansNoFallOff) {
    // Ten comes before two on purpose: the first round turns on all eight GL lights, so the second
    // also shows that lights 2 to 7 are off when a smaller scene follows in the same context.
    for (int count : {10, 2}) {
        y3d::Manager file;
        y3d::Scene* scene = file.addScene("s");
        addCamera(*scene);
        // Light 0 gets no distance and the others get 4, so the first two GL lights cover both
        // kinds of attenuation.
        for (int i = 0; i < count; ++i)
            addLight(*scene, "l" + std::to_string(i), i == 0 ? 0.0f : 4.0f);
        write(file);
        Engine& engine = load();
        ASSERT_EQ(engine.lights.size(), static_cast<size_t>(count));
        device().beginFrame();
        engine.updateKeyframing(0.0f);
        engine.draw();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i) == GL_TRUE, i < count) << count << " lights, light " << i;
        GLfloat value = -1;
        glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &value);
        // A distance of 0 has to be treated on its own, as 1 / 0 would not give 0.
        EXPECT_EQ(value, 0.0f);
        glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &value);
        // 1 / 4 is exact in a float, so it can be compared without a tolerance.
        EXPECT_EQ(value, 0.25f);
        glGetLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &value);
        EXPECT_EQ(value, 1.0f);
        glGetLightfv(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, &value);
        EXPECT_EQ(value, 0.0f);
        GLfloat colour[4];
        glGetLightfv(GL_LIGHT1, GL_AMBIENT, colour);
        EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0f);
        // GL starts every light but light 0 with a black diffuse colour, so reading 1 from light 1
        // proves that the engine set it.
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, colour);
        EXPECT_EQ(colour[0], 1.0f); // the file's white
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        device().endFrame();
        mEngine.reset();
    }
}

TEST_F(GLUpload, ShadelessDrawsUnlitInItsDiffuseColour) {
    for (bool shadeless : {true, false}) {
        y3d::Manager file;
        // Three different channels, none of them 1, keep the diffuse colour apart from the white
        // of the lit case.
        y3d::Material* material = addMaterial(file, "a", y3d::Color4f(0.25f, 0.5f, 0.75f, 1), "img");
        material->mShadeless = shadeless;
        file.addImage("img", "grey.png");
        // No mesh uses this material. It must still be loaded with its texture, so materials are
        // built from the file's list and not from what the nodes need.
        addMaterial(file, "unused", y3d::Color4f(1, 1, 1, 1), "img");
        addMesh(file, "m", grid("a", 2, true, true));
        y3d::Scene* scene = file.addScene("s");
        addCamera(*scene);
        placed(*scene, new y3d::MeshInstance("n", "m"), Vector3f());
        write(file);
        Engine& engine = load();
        EXPECT_EQ(engine.materialManager.mMaterials.size(), 2u);
        EXPECT_FALSE(engine.materialManager.find("unused")->texture.isNull());
        device().beginFrame();
        engine.updateKeyframing(0.0f);
        engine.draw();
        ASSERT_EQ(engine.renderManager.mJobs.size(), 1u);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, !shadeless);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLfloat colour[4];
        // The current colour after draw is the one the single job left behind. Without lighting it
        // has to carry the diffuse colour itself; with lighting it is expected to be white.
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], shadeless ? 0.25f : 1.0f);
        EXPECT_FLOAT_EQ(colour[2], shadeless ? 0.75f : 1.0f);
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        // For a loaded texture the sortable ID is the GL texture name, which the sorting test
        // further down also relies on.
        EXPECT_EQ(texture, engine.materialManager.find("a")->texture.getSortableID());
        device().endFrame();
        mEngine.reset();
    }
}

TEST_F(GLUpload, CulledNodesMakeNoJobs) {
    y3d::Manager file;
    addMaterial(file, "a", y3d::Color4f(1, 1, 1, 1));
    addMesh(file, "m", grid("a", 1, true, false));
    y3d::Scene* scene = file.addScene("s");
    addCamera(*scene);
    placed(*scene, new y3d::MeshInstance("seen", "m"), Vector3f());
    // The camera stands at z = 3 and looks towards -z, so z = 10 lies behind it.
    placed(*scene, new y3d::MeshInstance("behind", "m"), Vector3f(0, 0, 10));
    // With a lens of 0.8 the view reaches less than 2 units to each side at the origin (3 * tan
    // 0.4 is about 1.27), so x = 50 is far outside.
    placed(*scene, new y3d::MeshInstance("aside", "m"), Vector3f(50, 0, 0));
    write(file);
    Engine& engine = load();
    device().beginFrame();
    engine.updateKeyframing(0.0f);
    engine.draw();
    // The count is what shows the culling, because all three nodes share the same submesh.
    ASSERT_EQ(engine.renderManager.mJobs.size(), 1u);
    EXPECT_EQ(engine.renderManager.mJobs[0].submesh, &engine.findNode("seen")->mesh->submeshes[0]);
    device().endFrame();
}

TEST_F(GLUpload, TexturePathIsPrefixedAndJobsOfOneSubmeshSortByTexture) {
    mkdir((mFolder + "pics").c_str(), 0755);
    const std::vector<unsigned char> light(4 * 4 * 4, 200), dark(4 * 4 * 4, 40);
    ASSERT_TRUE(TestSupport::writePng(mFolder + "pics/light.png", light.data(), 4, 4));
    ASSERT_TRUE(TestSupport::writePng(mFolder + "pics/dark.png", dark.data(), 4, 4));
    y3d::Manager file;
    addMaterial(file, "first", y3d::Color4f(1, 1, 1, 1), "light");
    addMaterial(file, "second", y3d::Color4f(1, 1, 1, 1), "dark");
    addMaterial(file, "plain", y3d::Color4f(1, 1, 1, 1));
    file.addImage("light", "light.png");
    file.addImage("dark", "dark.png");
    // The mesh's own material has no texture. Each instance below replaces it for slot 0, so one
    // submesh is drawn with three materials.
    addMesh(file, "m", grid("plain", 2, true, true));
    y3d::Scene* scene = file.addScene("s");
    addCamera(*scene);
    // The order is deliberately unsorted, and "second" comes at both ends, so its two jobs become
    // neighbours only if the jobs are sorted.
    for (const char* material : {"second", "plain", "first", "second"}) {
        y3d::MeshInstance* node = placed(*scene, new y3d::MeshInstance(material, "m"), Vector3f());
        node->setMaterialReference(0, material);
    }
    // Saved by hand instead of through write, whose description leaves the texture path empty.
    ASSERT_TRUE(file.save(mFolder + "s.y3d"));
    writeText("s.xml", "<d><scene filename=\"s.y3d\" texturepath=\"pics\" name=\"s\"/></d>");
    Engine& engine = load();
    // The description says "pics" without a slash. The engine adds it so that path and file name
    // can simply be joined.
    EXPECT_EQ(engine.texturePath, "pics/");
    const int firstName = engine.materialManager.find("first")->texture.getSortableID();
    const int secondName = engine.materialManager.find("second")->texture.getSortableID();
    ASSERT_NE(firstName, secondName);

    device().beginFrame();
    engine.updateKeyframing(0.0f);
    engine.draw();
    ASSERT_EQ(engine.renderManager.mJobs.size(), 4u);
    std::vector<int> names;
    // 0 stands for no texture. GL gives generated textures names above 0, so the untextured job
    // belongs at the front.
    for (const Pelkar::RenderManager::Job& job : engine.renderManager.mJobs)
        names.push_back(job.material->texture.isNull() ? 0 : job.material->texture.getSortableID());
    // The untextured job first, then by GL texture name; the two jobs of one material together.
    EXPECT_EQ(names[0], 0);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), secondName), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    device().endFrame();
}

TEST_F(GLUpload, UnknownSceneNamePlaysTheFirstWithItsFirstCamera) {
    y3d::Manager file;
    y3d::Scene* first = file.addScene("first");
    y3d::Dummy* holder = placed(*first, new y3d::Dummy("holder"), Vector3f(0, 5, 0));
    placed(*holder, new y3d::Dummy("held"), Vector3f(1, 0, 0));
    addCamera(*first)->mName = "front";
    addCamera(*first)->mName = "back";
    addCamera(*file.addScene("second"))->mName = "other";
    ASSERT_TRUE(file.save(mFolder + "s.y3d"));
    // No scene is called "third", so the first one in the file is played. The second scene element
    // names a file that doesn't exist, and loading succeeds because only the first element is
    // used.
    writeText("s.xml", "<d><scene filename=\"s.y3d\" name=\"third\"/><scene filename=\"none.y3d\"/></d>");
    Engine& engine = load();
    ASSERT_EQ(engine.cameras.size(), 2u);
    ASSERT_EQ(engine.getActiveCamera(), engine.getCamera("front"));
    // The cameras of a scene that isn't played are not loaded at all.
    EXPECT_EQ(engine.getCamera("other"), nullptr);
    // The file's values count for nothing here.
    EXPECT_EQ(engine.getActiveCamera()->near, 0.1f);
    EXPECT_EQ(engine.getActiveCamera()->far, 2000.0f);
    EXPECT_EQ(engine.getActiveCamera()->aspect, 4.0f / 3.0f);
    // The fixed near, far and aspect values apply to the active camera. The other one still has a
    // far distance of 500.
    EXPECT_EQ(engine.getCamera("back")->far, 500.0f);
    // At load a child's world matrix already holds its parent's.
    EXPECT_EQ(engine.findNode("held")->world.getTranslation(), Vector3f(1, 5, 0));
}

TEST_F(GLUpload, OnlyTheCameraTheScenePlaysWithIsChecked) {
    y3d::Manager file;
    y3d::Scene* scene = file.addScene("s");
    addCamera(*scene)->mName = "front";
    y3d::Camera* spare = scene->addChild(new y3d::Camera("spare")); // scale 0: it can make no view
    // With a valid lens, only the scale of 0 can be the reason for refusing this camera.
    spare->mLens.mValue.mBaseValue = 0.8f;
    write(file);
    Engine& engine = load();
    ASSERT_EQ(engine.cameras.size(), 2u);
    EXPECT_EQ(engine.getActiveCamera(), engine.getCamera("front"));
    try {
        engine.setActiveCamera("spare");
        ADD_FAILURE() << "a camera that can make no view was made active";
    } catch (const Pelkar::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("'spare'"), std::string::npos) << error.what();
    }
    // The refused call must leave the former camera active, so the check has to come before the
    // switch.
    EXPECT_EQ(engine.getActiveCamera(), engine.getCamera("front"));
}

// Keys at 3 and 0.2 radians, inside (0, pi), whose handles swing the curve out
// of the range in between: past pi around 1 s, below 0 around 3 s.
TEST_F(GLUpload, ALensCurveLeavingTheRangeBetweenKeysIsHeldInsideWhilePlaying) {
    y3d::Manager file;
    y3d::Camera* camera = addCamera(*file.addScene("s"));
    y3d::TrackBlenderFloat& lens = camera->mLens.mValue;
    lens.mInterpolation = y3d::TrackBlenderFloat::InterpolationBezier;
    // Left handle, key, right handle: (time, value) each.
    lens.mKeys = {{-1, 3, 0, 3, 1, 5}, {1, 5, 2, 3, 3, -2}, {3, -2, 4, 0.2f, 5, 0.2f}};
    write(file);
    Engine& engine = load();
    const Pelkar::Camera& active = *engine.getActiveCamera();
    // These two lines make sure that the raw curve really leaves the range. Otherwise the checks
    // below could pass without any clamping.
    ASSERT_GT(active.lensTrack.mValue.getValue(1.0f), 3.2f);
    ASSERT_LT(active.lensTrack.mValue.getValue(3.0f), 0.0f);
    device().beginFrame();
    for (float t : {0.0f, 1.0f, 3.0f, 4.0f}) {
        // Choosing a camera with an impossible lens throws, but once it is playing the angle is
        // clamped, so a curve can't stop the program halfway.
        EXPECT_NO_THROW(engine.updateKeyframing(t)) << t;
        EXPECT_NO_THROW(engine.draw()) << t;
    }
    device().endFrame();
    engine.updateKeyframing(1.0f);
    EXPECT_EQ(active.fov, Pelkar::Camera::kMaxLens);
    engine.updateKeyframing(3.0f);
    EXPECT_EQ(active.fov, Pelkar::Camera::kMinLens);
    engine.updateKeyframing(4.0f);
    // At the last key the curve is back inside the range, so the value comes through unchanged and
    // the earlier clamping leaves no trace.
    EXPECT_FLOAT_EQ(active.fov, 0.2f);
}

// Two chains of dummies 520 levels deep: the scene loads without their deepest
// levels, and the user is told once, by the file's name.
TEST_F(GLUpload, TreesCutForDepthAreNamedInOneLine) {
    y3d::Manager file;
    y3d::Scene* scene = file.addScene("s");
    for (const char* chain : {"left", "right"}) {
        y3d::SceneNode* parent = scene;
        for (int level = 0; level < 520; ++level)
            parent = placed(*parent, new y3d::Dummy(std::string(chain) + std::to_string(level)), Vector3f());
    }
    write(file);
    ::testing::internal::CaptureStdout();
    Engine& engine = load();
    // The whole output is compared, so a second line for the other chain would fail the test.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "[Pelkar] The scene file 's.y3d' nests scene nodes deeper than 512 levels: the deeper ones are "
              "left out\n");
    // Levels count from 0, so the 512 that are kept are 0 to 511, and the last 8 of each chain are
    // dropped. The right chain is checked too, because the cut in the left one must not end the
    // loading.
    EXPECT_NE(engine.findNode("left511"), nullptr);
    EXPECT_EQ(engine.findNode("left512"), nullptr);
    EXPECT_NE(engine.findNode("right511"), nullptr);
}

TEST_F(GLUpload, SceneWithoutCameraHasNoActiveCamera) {
    y3d::Manager file;
    placed(*file.addScene("s"), new y3d::Dummy("alone"), Vector3f());
    write(file);
    // A missing camera is no load error: the scene loads and the caller has to expect null here.
    EXPECT_EQ(load().getActiveCamera(), nullptr);
}

} // namespace
