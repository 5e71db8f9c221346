/*
 * Checks the manager as a whole: which files it refuses, what it keeps of damaged or repeated
 * content, how lookups treat equal names, and whether writing and loading preserve everything. The
 * refusal and damage tests build their files chunk by chunk, while the round trips fill a manager
 * through its own methods and write it. One shared builder supplies the richest content, for both
 * the byte comparison and the saved file. Output printed by the loaders is captured, either to
 * compare it or to keep it out of the test log.
 */
#include "scene_bytes.h"

#include "y3d_armature.h"
#include "y3d_bonegroup.h"
#include "y3d_camera.h"
#include "y3d_dummy.h"
#include "y3d_exception.h"
#include "y3d_image.h"
#include "y3d_light.h"
#include "y3d_manager.h"
#include "y3d_material.h"
#include "y3d_mesh.h"
#include "y3d_meshinstance.h"
#include "y3d_scene.h"
#include "y3d_submesh.h"
#include "y3d_texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace scenebytes;
using ChunkLib::WriteBuffer;
using Key = y3d::TrackBlenderFloat::Key;

namespace {

// Turns both outcomes into a string, so that refusals and the one file that loads fit in the same
// table. The size is passed apart from the bytes because some cases give a count that does not
// match them.
std::string loadError(const Bytes& bytes, int size) {
    y3d::Manager manager;
    try {
        manager.load(bytes.data(), size);
    } catch (const y3d::Exception& e) {
        return e.what();
    }
    return "(loaded)";
}

void load(y3d::Manager& manager, const Bytes& bytes) {
    manager.load(bytes.data(), static_cast<int>(bytes.size()));
}

void namedObject(WriteBuffer& w, unsigned short id, const std::string& text) {
    chunk(w, id, [&](WriteBuffer& b) { name(b, text); });
}

// A scene that fails only after its name was read: its rotation is four zeros, which cannot be
// normalised. The manager is expected to drop the scene and go on with the next object.
void brokenScene(WriteBuffer& w, const std::string& text) {
    chunk(w, 0x5000, [&](WriteBuffer& b) {
        name(b, text);
        chunk(b, 0xFA10, [](WriteBuffer& c) {
            chunk(c, 0xF007, [](WriteBuffer& d) {
                for (int i = 0; i < 4; ++i)
                    d.write(0.0f);
            });
        });
    });
}

// Places the two handles evenly around the key, by handle in time and by 1 in value. For example
// key(1, 2) has its left handle at (0.75, 1) and its right one at (1.25, 3).
Key key(float time, float value, float handle = 0.25f) {
    Key k;
    k.mLeftTime = time - handle;
    k.mLeftValue = value - 1;
    k.mTime = time;
    k.mValue = value;
    k.mRightTime = time + handle;
    k.mRightValue = value + 1;
    return k;
}

// Every interpolation and extrapolation mode on one channel each.
void animate(y3d::TrackVector3f& track, float scale) {
    y3d::TrackBlenderFloat* channels[] = {&track.mX, &track.mY, &track.mZ};
    // The channels get the interpolation and extrapolation pairs 0 and 1, 1 and 2, 2 and 3. The
    // round trip later looks for the last pair on the Z channel of the camera's location.
    for (int i = 0; i < 3; ++i) {
        channels[i]->mKeys = {key(0, scale), key(1, 2 * scale), key(3, -scale)};
        channels[i]->mInterpolation = i;
        channels[i]->mExtrapolation = i + 1;
    }
}

// Allocates the list and leaves it to the caller, who must hand it on; the calls here pass it
// straight to a submesh and do not delete it.
y3d::UVWList* vectors(std::initializer_list<MathBase::Vector3f> values) {
    y3d::UVWList* list = new y3d::UVWList;
    list->mList = values;
    return list;
}

// A manager that uses every object kind, every stream and every node kind.
void buildRich(y3d::Manager& m) {
    m.addImage("stone", "stone.png");
    m.addImage("moss", "textures/moss.jpg");

    y3d::Material* rock = m.addMaterial("rock");
    rock->mShadeless = true;
    y3d::Material::Attribute* diffuse = rock->addAttribute("diffuse", y3d::Color4f(0.5f, 0.25f, 1, 1));
    // Textures name their image, so "stone" and "moss" must match the images added above.
    diffuse->addTexture("base", "stone", 3);
    diffuse->addTexture("overlay", "moss");
    rock->addAttribute("specular", y3d::Color4f(1, 1, 1, 1));
    rock->addAttribute("hardness", y3d::Color4f(64, 0, 0, 0));
    y3d::Material* glass = m.addMaterial("glass");
    glass->mSecondFlag = false;

    y3d::Mesh* cube = m.addMesh("cube");
    cube->mFlags = 5;
    cube->setBoundingBox(MathBase::AABBpointsf(MathBase::Vector3f(-1, -1, -1), MathBase::Vector3f(1, 1, 1)));
    y3d::Submesh* faces = cube->addSubmesh("rock");
    faces->setBoundingBox(cube->mBoundingBox);
    // Two triangles that share the edge between vertices 1 and 2. The highest index is 3, so the
    // streams below hold four entries each.
    faces->setIndices({0, 1, 2, 2, 1, 3});
    faces->setPositions({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    // The streams are set both from lists allocated here and from plain values, so that both kinds
    // of overload end up in the file.
    faces->setNormals(vectors({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
    faces->addUVW({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    faces->addUVW(vectors({{0.5f, 0, 0}, {1, 0, 0}, {0, 0.5f, 0}, {1, 1, 1}}));
    faces->addColors(new y3d::Submesh::ColorList(4));
    faces->addColors(std::vector<y3d::Color4f>(4, y3d::Color4f(1, 0, 0, 1)));
    y3d::BoneGroup* upper = faces->addBoneGroup("upper");
    upper->addWeight(2, 1.0f);
    upper->addWeight(3, 0.5f);
    faces->addBoneGroup(new y3d::BoneGroup("lower"))->addWeight(0, 0.75f);
    // A submesh without any stream, and after it a mesh without submeshes: empty objects must
    // survive the round trip as well.
    cube->addSubmesh("glass");
    m.addMesh("empty");

    y3d::Scene* world = m.addScene("world");
    y3d::Camera* camera = world->addChild(new y3d::Camera("eye"));
    camera->mLens.mValue.mKeys = {key(0, 0.8f), key(10, 1.2f)};
    camera->mLens.mValue.mInterpolation = 2;
    animate(camera->mLocation, 1);
    // Has length 1, as four times 0.25 is 1. The loader normalises rotations, so another length
    // would come back changed and break the byte comparison.
    camera->setRotation(MathBase::Quatf(0.5f, 0.5f, 0.5f, 0.5f));
    // Keys on one channel only; the other three have just their base value, which is checked after
    // loading.
    camera->mRotation.mW.mKeys = {key(0, 1), key(2, 0)};
    camera->setScale(MathBase::Vector3f(1, 1, 1));

    y3d::Dummy* pivot = world->addChild(new y3d::Dummy("pivot"));
    // An Euler rotation beside the camera's quaternion, so both forms of the rotation track are
    // written.
    pivot->setEulerRotation(MathBase::Vector3f(0.5f, 0, 0.25f));
    pivot->setLocation(MathBase::Vector3f(0, 1, 2));
    pivot->mRotation.mZ.mKeys = {key(0, 0), key(4, 6.25f)};
    pivot->mRotation.mZ.mExtrapolation = 2;
    animate(pivot->mScale, 2);
    y3d::MeshInstance* box = pivot->addChild(new y3d::MeshInstance("box", "cube"));
    box->setMaterialReference(0, "rock");
    box->setMaterialReference(1, "glass");
    // A negative slot next to the ordinary ones, to have its sign go through the file too.
    box->setMaterialReference(-1, "odd");
    // Hangs below the pivot and not directly below the scene, so finding it by name later needs a
    // search through the levels.
    y3d::Light* lamp = pivot->addChild(new y3d::Light("lamp"));
    lamp->mFlag = true;
    lamp->mColor.mR.mKeys = {key(0, 1), key(1, 0.5f)};
    lamp->mColor.mR.mExtrapolation = 3;
    lamp->mColor.mA.mBaseValue = 0.5f;
    lamp->mEnergy.mValue.mBaseValue = 2;
    lamp->mDistance.mValue.mKeys = {key(5, 30)};

    y3d::Armature* rig = world->addChild(new y3d::Armature("rig"));
    rig->mRootBone.mName = "hip";
    rig->mRootBone.mRotation.mX.mKeys = {key(0, 0), key(1, 1)};
    // With hip, spine, neck and leg the rig has four bones, which explains the four rotation lines
    // expected when it is loaded.
    y3d::Armature::Bone* spine = rig->mRootBone.addChild("spine");
    spine->mRotation.mEuler = true;
    spine->mRotation.mY.mBaseValue = 1.5f;
    spine->addChild("neck");
    rig->mRootBone.addChild("leg");
    // A scene node below an armature is kept apart from the bones and has to return as a child of
    // the rig.
    rig->addChild(new y3d::MeshInstance("held", "cube"));

    m.addScene("alternative")->addChild(new y3d::Dummy("alone"));
}

} // namespace

TEST(Manager, RefusesWrongHeadersAndMissingMainChunks) {
    struct Case {
        const char* what;
        Bytes bytes;
        int size; // -1: the bytes' own size
        const char* message;
    };
    // Holds a name so that the main chunk is not empty: a writer may leave out empty chunks.
    const Bytes mainOnly = sceneFile([](WriteBuffer& w) { name(w, "x"); });
    // Data too short for a header is reported as version 0:0 of format void, and so is a negative
    // size. The negative case uses -5 because -1 already means the bytes' own size, and the
    // smallest int is written as a subtraction because 2147483648 does not fit an int. A file that
    // ends after its header gives chunk 0x0, the id read when no chunk follows.
    const Case cases[] = {
        {"version 0.5", container([](WriteBuffer&) {}, "Y3DF", 0, 5), -1,
         "Manager-file is of wrong version (0:5 of format Y3DF)"},
        {"version 1.4", container([](WriteBuffer&) {}, "Y3DF", 1, 4), -1,
         "Manager-file is of wrong version (1:4 of format Y3DF)"},
        {"other tag", container([](WriteBuffer&) {}, "Y3DG"), -1,
         "Manager-file is of wrong version (0:4 of format Y3DG)"},
        {"four bytes", {'Y', '3', 'D', 'F'}, -1, "Manager-file is of wrong version (0:0 of format void)"},
        {"nothing", {}, -1, "Manager-file is of wrong version (0:0 of format void)"},
        {"negative size", mainOnly, -5, "Manager-file is of wrong version (0:0 of format void)"},
        {"most negative size", mainOnly, -2147483647 - 1,
         "Manager-file is of wrong version (0:0 of format void)"},
        {"mesh at the top", container([](WriteBuffer& w) { namedObject(w, 0x2000, "m"); }), -1,
         "There can only be a main-chunk as the top of the hiarchy! Found 0x2000"},
        {"header only", container([](WriteBuffer&) {}), -1,
         "There can only be a main-chunk as the top of the hiarchy! Found 0x0"},
        {"main chunk", mainOnly, -1, "(loaded)"},
    };
    for (const Case& c : cases) {
        const int size = c.size == -1 ? int(c.bytes.size()) : c.size;
        std::string message;
        // What the loaders print is dropped; the message leaves the lambda through the captured
        // variable.
        captureStdout([&] { message = loadError(c.bytes, size); });
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST(Manager, ARefusedFileLeavesWhatWasLoaded) {
    y3d::Manager manager;
    load(manager, sceneFile([](WriteBuffer& w) { namedObject(w, 0x2000, "kept"); }));
    const Bytes wrong = container([](WriteBuffer&) {}, "Y3DF", 0, 5);
    // The header is refused before anything held is touched, so the mesh from the first load stays
    // and can still be found.
    EXPECT_THROW(load(manager, wrong), y3d::Exception);
    ASSERT_EQ(manager.mMeshes.size(), 1u);
    EXPECT_NE(manager.getMesh("kept"), nullptr);
}

TEST(Manager, EmptyMainChunkLoadsNothing) {
    // An empty main chunk only survives a writer that keeps empty chunks.
    ChunkLib::WriteBuffer w("Y3DF", 0, 4, 3);
    // No content is given, so the main chunk has a header and nothing inside.
    chunk(w, 0x1000);
    y3d::Manager manager;
    EXPECT_NO_THROW(load(manager, w.getData()));
    EXPECT_TRUE(manager.mMeshes.empty() && manager.mScenes.empty() && manager.mImages.empty() &&
                manager.mMaterials.empty());
}

TEST(Manager, LaterNamesWinInLookupsAndTheFirstSceneWins) {
    y3d::Manager manager;
    load(manager, sceneFile([](WriteBuffer& w) {
             // Each kind occurs twice under the same name. Both objects are kept in the lists;
             // only the lookups have to choose between them.
             namedObject(w, 0x2000, "a");
             namedObject(w, 0x6000, "m");
             namedObject(w, 0x5000, "s");
             namedObject(w, 0x4000, "i");
             namedObject(w, 0x2000, "a");
             namedObject(w, 0x6000, "m");
             namedObject(w, 0x5000, "s");
             namedObject(w, 0x4000, "i");
         }));
    ASSERT_EQ(manager.mMeshes.size(), 2u);
    // Meshes, materials and images resolve to the later of two equal names, here index 1.
    EXPECT_EQ(manager.getMesh("a"), manager.mMeshes[1]);
    EXPECT_EQ(manager.getMeshIndex("a"), 1);
    EXPECT_EQ(manager.getMaterial("m"), manager.mMaterials[1]);
    EXPECT_EQ(manager.getImage("i"), manager.mImages[1]);
    EXPECT_EQ(manager.getImageIndex("i"), 1);
    ASSERT_EQ(manager.mScenes.size(), 2u);
    // Scenes go the other way: the first of the two is returned.
    EXPECT_EQ(manager.getScene("s"), manager.mScenes[0]);
    EXPECT_EQ(manager.getMeshIndex("b"), -1);
    EXPECT_EQ(manager.getMesh("b"), nullptr);
    EXPECT_EQ(manager.getMaterialIndex("b"), -1);
    EXPECT_EQ(manager.getScene("b"), nullptr);
    // Calls the const overload, which must choose the same material as the other one.
    const y3d::Manager& constant = manager;
    EXPECT_EQ(constant.getMaterial("m"), manager.mMaterials[1]);
}

TEST(Manager, ADroppedObjectLeavesItsSiblings) {
    y3d::Manager manager;
    const std::string out = captureStdout([&] {
        load(manager, sceneFile([](WriteBuffer& w) {
                 namedObject(w, 0x2000, "before");
                 brokenScene(w, "broken");
                 namedObject(w, 0x5000, "good");
                 chunk(w, 0x3000, [](WriteBuffer& b) { b.write(1u); });
                 // Fails under the name of a scene that has already loaded. Dropping it must leave
                 // the earlier "good" in the list and in the lookup.
                 brokenScene(w, "good");
                 namedObject(w, 0x6000, "after");
             }));
    });
    // The unknown chunk is the only thing reported; the two dropped scenes print nothing.
    EXPECT_EQ(out, "Unknown chunk with ID=0x3000\n");
    ASSERT_EQ(manager.mScenes.size(), 1u);
    EXPECT_EQ(manager.getScene("good"), manager.mScenes[0]);
    EXPECT_EQ(manager.getScene("broken"), nullptr);
    EXPECT_NE(manager.getMesh("before"), nullptr);
    EXPECT_NE(manager.getMaterial("after"), nullptr);
}

TEST(Manager, LoadingAppendsToWhatIsHeld) {
    y3d::Manager manager;
    load(manager, sceneFile([](WriteBuffer& w) {
             namedObject(w, 0x2000, "a");
             namedObject(w, 0x6000, "x");
         }));
    // The second file adds behind the first, so the meshes become a, b, a. Looking up "a"
    // therefore moves from index 0 to 2, the later one, across the two loads.
    load(manager, sceneFile([](WriteBuffer& w) {
             namedObject(w, 0x2000, "b");
             namedObject(w, 0x2000, "a");
             namedObject(w, 0x6000, "y");
         }));
    ASSERT_EQ(manager.mMeshes.size(), 3u);
    EXPECT_EQ(manager.getMeshIndex("b"), 1);
    EXPECT_EQ(manager.getMeshIndex("a"), 2);
    EXPECT_EQ(manager.getMaterialIndex("y"), 1);
    manager.clear();
    EXPECT_TRUE(manager.mMeshes.empty() && manager.mMaterials.empty());
    // The name lookup has to be emptied along with the lists, or it would still return a deleted
    // mesh.
    EXPECT_EQ(manager.getMesh("a"), nullptr);
}

TEST(Manager, OnlyTheMainChunkIsRead) {
    const Bytes file = container([](WriteBuffer& w) {
        chunk(w, 0x1000, [](WriteBuffer& b) { namedObject(b, 0x2000, "inside"); });
        // A second main chunk and a mesh beside the main chunks are both passed over without an
        // error; reading ends with the first main chunk.
        chunk(w, 0x1000, [](WriteBuffer& b) { namedObject(b, 0x2000, "second main"); });
        namedObject(w, 0x2000, "top");
    });
    y3d::Manager manager;
    load(manager, file);
    ASSERT_EQ(manager.mMeshes.size(), 1u);
    EXPECT_EQ(manager.mMeshes[0]->mName, "inside");
}

TEST(Manager, ACutFileKeepsWhatWasComplete) {
    y3d::Manager source;
    source.addMesh("whole")->addSubmesh("m")->setPositions(vectors({{1, 2, 3}}));
    y3d::Mesh* cut = source.addMesh("cut");
    cut->addSubmesh("m")->setPositions(vectors({{1, 2, 3}, {4, 5, 6}}));
    const Bytes file = source.write();
    // The last bytes are the second position of the second mesh.
    for (size_t drop : {1, 5, 12}) {
        y3d::Manager manager;
        // Gives the loader a shorter size while the chunk headers in the file still state the full
        // one. A position takes 12 bytes, so dropping 1, 5 or 12 bytes always spoils just the
        // second position, and the first one remains.
        manager.load(file.data(), static_cast<int>(file.size() - drop));
        ASSERT_EQ(manager.mMeshes.size(), 2u) << drop;
        EXPECT_EQ(manager.mMeshes[0]->mSubmeshes[0]->mPositions->size(), 1u);
        const y3d::Submesh& part = *manager.mMeshes[1]->mSubmeshes.at(0);
        // Stops before the pointer is used below, should the cut stream have been left out
        // altogether.
        ASSERT_TRUE(part.mPositions) << drop;
        EXPECT_EQ(part.mPositions->size(), 1u) << drop;
    }
}

// The content tool authors scenes through this path: whatever it builds must
// come back from the file unchanged.
TEST(Manager, RichManagerRoundTripsByteForByte) {
    y3d::Manager built;
    buildRich(built);
    const Bytes first = built.write();
    {
        // Kept for the fuzzer's seed corpus and for inspection.
        std::ofstream(std::string(YD_OUTPUT_DIR) + "/rich.y3d", std::ios::binary)
            .write(reinterpret_cast<const char*>(first.data()), std::streamsize(first.size()));
    }

    y3d::Manager loaded;
    const std::string out = captureStdout([&] { load(loaded, first); });
    // Two bone groups, one root bone and one rotation line for each of the rig's four bones. The
    // meshes come before the scenes, so the groups are reported first.
    EXPECT_EQ(out, "    bonegroup::upper\n    bonegroup::lower\n  rootbone\n  got rotation for bone\n"
                   "  got rotation for bone\n  got rotation for bone\n  got rotation for bone\n");
    // Equal bytes prove that loading lost nothing that was written. They cannot show a value that
    // the writer itself leaves out, which is why single fields are compared below as well.
    const Bytes second = loaded.write();
    EXPECT_EQ(second, first);

    ASSERT_EQ(loaded.mMeshes.size(), 2u);
    ASSERT_EQ(loaded.mMaterials.size(), 2u);
    ASSERT_EQ(loaded.mImages.size(), 2u);
    ASSERT_EQ(loaded.mScenes.size(), 2u);
    EXPECT_EQ(loaded.getImage("moss")->mFilename, "textures/moss.jpg");
    const y3d::Submesh& faces = *loaded.getMesh("cube")->mSubmeshes.at(0);
    EXPECT_EQ(faces.mUVWs.size(), 2u);
    EXPECT_EQ(faces.mColors.size(), 2u);
    EXPECT_EQ(faces.mBoneGroups.size(), 2u);
    EXPECT_EQ(faces.mIndices->size(), 6u);
    EXPECT_EQ(loaded.getMaterial("rock")->getAttribute("diffuse")->mTextures.size(), 2u);
    const y3d::Scene& world = *loaded.getScene("world");
    ASSERT_EQ(world.mChildren.size(), 3u);
    // Also confirms the order of the children: camera, pivot, then rig. The static_casts below
    // rely on these positions.
    EXPECT_EQ(world.mChildren[2]->getType(), 0x5180);
    EXPECT_EQ(world.mChildren[2]->mChildren.at(0)->mName, "held");
    const y3d::SceneNode* lamp = world.findNode("lamp");
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(static_cast<const y3d::Light*>(lamp)->mFlag);
    const y3d::Camera& eye = static_cast<const y3d::Camera&>(*world.mChildren[0]);
    EXPECT_EQ(eye.mLocation.mZ.mExtrapolation, 3);
    EXPECT_EQ(eye.mLocation.mZ.mInterpolation, 2);
    EXPECT_EQ(eye.mRotation.mX.mBaseValue, 0.5f);
    // The scale has no keys, so it gives its base value at every time, even at 100.
    EXPECT_EQ(eye.mScale.getValue(100), MathBase::Vector3f(1, 1, 1));
    const y3d::SceneNode& pivot = *world.mChildren[1];
    EXPECT_TRUE(pivot.mRotation.mEuler);
    EXPECT_EQ(pivot.mRotation.mX.mBaseValue, 0.5f);
    EXPECT_EQ(pivot.mLocation.getValue(0), MathBase::Vector3f(0, 1, 2));
    EXPECT_EQ((*faces.mColors[1])[3], y3d::Color4f(1, 0, 0, 1));
    EXPECT_EQ((*faces.mPositions)[3], MathBase::Vector3f(1, 1, 0));

    unsigned char* data = nullptr;
    int size = -1;
    // This form hands over an array that the caller owns and must free with delete[]. It must hold
    // the same bytes as the vector form.
    loaded.write(&data, &size);
    ASSERT_EQ(size, int(first.size()));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), data));
    delete[] data;
}

TEST(Manager, SaveWritesTheFileAndReportsFailure) {
    y3d::Manager built;
    buildRich(built);
    const std::string path = std::string(YD_OUTPUT_DIR) + "/manager_save.y3d";
    // Removes the file of an earlier run, which could otherwise hide that nothing was saved.
    std::remove(path.c_str());
    ASSERT_TRUE(built.save(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the line from being read as a function declaration.
    const Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, built.write());
    // A path whose folder does not exist makes save return false; the test expects no exception.
    EXPECT_FALSE(built.save(std::string(YD_OUTPUT_DIR) + "/no such folder/x.y3d"));
}

TEST(Manager, AnEmptyManagerWritesAFileThatLoads) {
    const y3d::Manager empty;
    const Bytes bytes = empty.write();
    // The four tag bytes and version 0:4 come first, then the main chunk's id 0x1000 with its low
    // byte first, and four zero bytes. The main chunk is written even with nothing to put in it,
    // because a file with only a header is refused.
    EXPECT_EQ(bytes, Bytes({'Y', '3', 'D', 'F', 0, 4, 0x00, 0x10, 0, 0, 0, 0}));
    y3d::Manager again;
    EXPECT_NO_THROW(load(again, bytes));
    EXPECT_TRUE(again.mMeshes.empty());
}
