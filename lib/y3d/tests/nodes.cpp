/*
 * Tests the tree of scene nodes: loading, writing, defaults, material references, animation tracks
 * and clearing. Bytes built with nested chunk() lambdas go through loadObject() into a root or a
 * single node, and writeObject() gives the bytes back for comparison. A parent creates its
 * children from the chunk ids it meets and owns them, so clearing the root ends the life of the
 * whole subtree. Tracks hold a base value and a list of keys, and both the values read from them
 * and isStatic() depend on the keys and modes set here. A node that fails while loading costs its
 * parent that one child, not the whole load.
 */
#include "scene_bytes.h"

#include "y3d_camera.h"
#include "y3d_dummy.h"
#include "y3d_exception.h"
#include "y3d_light.h"
#include "y3d_meshinstance.h"
#include "y3d_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace scenebytes;
using ChunkLib::WriteBuffer;
using Key = y3d::TrackBlenderFloat::Key;

namespace {

// A rotation item whose base quaternion cannot be normalised: the node fails.
void zeroRotation(WriteBuffer& w) {
    chunk(w, 0xFA10, [](WriteBuffer& b) {
        // Four zero floats have length 0, so there is nothing to divide by when the quaternion is
        // normalised.
        chunk(b, 0xF007, [](WriteBuffer& c) {
            for (int i = 0; i < 4; ++i)
                c.write(0.0f);
        });
    });
}

// Makes a key whose left and right points lie one time unit to either side at the same value. For
// example, key(2, 5) has them at (1, 5) and (3, 5).
Key key(float time, float value) {
    Key k;
    k.mLeftTime = time - 1;
    k.mLeftValue = value;
    k.mTime = time;
    k.mValue = value;
    k.mRightTime = time + 1;
    k.mRightValue = value;
    return k;
}

// Looks at direct children only, in list order. Deeper levels need a call of their own.
std::vector<int> types(const y3d::SceneNode& node) {
    std::vector<int> result;
    for (const y3d::SceneNode* child : node.mChildren)
        result.push_back(child->getType());
    return result;
}

} // namespace

TEST(SceneNode, ChildrenKeepFileOrderAndKinds) {
    y3d::Scene scene;
    loadObject(scene, [](WriteBuffer& w) {
        chunk(w, 0x5000, [](WriteBuffer& b) {
            name(b, "root");
            chunk(b, 0x5110, [](WriteBuffer& c) { name(c, "cam"); });
            chunk(b, 0x5130, [](WriteBuffer& c) {
                name(c, "pivot");
                chunk(c, 0x5140, [](WriteBuffer& d) { name(d, "lamp"); });
            });
        });
    });
    EXPECT_EQ(scene.getType(), 0x5000);
    EXPECT_EQ(scene.mName, "root");
    EXPECT_EQ(types(scene), std::vector<int>({0x5110, 0x5130}));
    EXPECT_EQ(types(*scene.mChildren[1]), std::vector<int>({0x5140}));
    // findNode() goes below the direct children: the lamp hangs under the pivot, two levels down.
    // An unknown name gives null.
    EXPECT_EQ(scene.findNode("lamp"), scene.mChildren[1]->mChildren[0]);
    EXPECT_EQ(scene.findNode("nothing"), nullptr);
}

TEST(SceneNode, DefaultsOfEveryKind) {
    y3d::Camera camera;
    EXPECT_EQ(camera.mLens.mValue.mBaseValue, 1.5707964f);
    EXPECT_TRUE(camera.mLens.mValue.mKeys.empty());
    y3d::Light light;
    EXPECT_EQ(light.mColor.getValue(0), y3d::Color4f(1, 1, 1, 1));
    EXPECT_FALSE(light.mFlag);
    EXPECT_EQ(light.mEnergy.mValue.mBaseValue, 0.0f);
    y3d::Dummy dummy;
    // Scale starts at 0 on each axis, not at 1, so code that builds a node by hand has to set it.
    EXPECT_EQ(dummy.mScale.getValue(0), MathBase::Vector3f(0, 0, 0));
    // A w of 1 makes the default rotation a quaternion that can be normalised, unlike one of four
    // zeros.
    EXPECT_EQ(dummy.mRotation.mW.mBaseValue, 1.0f);
    EXPECT_FALSE(dummy.mRotation.mEuler);
    EXPECT_TRUE(dummy.mName.empty());
    y3d::MeshInstance instance;
    EXPECT_TRUE(instance.mMeshName.empty());
    // Compares addresses, not text. A missing reference returns the shared empty string, so the
    // returned reference does not point to a temporary.
    EXPECT_EQ(&instance.getMaterialReference(0), &y3d::emptyString);
}

TEST(SceneNode, UnknownItemsPrintTheKindsMessage) {
    struct Case {
        unsigned short kind;
        const char* message;
    };
    // The wording depends on the kind of node, and the two kinds with an empty message skip
    // unknown items silently. In all cases the name behind the unknown item must still arrive.
    const Case cases[] = {
        {0x5000, "scene::loadchunkitem 0x1234\n"},
        {0x5110, "camera::loadchunkitem::unknown 0x1234\n"},
        {0x5120, "meshinstance::loadchunkitem::unknown 0x1234\n"},
        {0x5130, ""},
        {0x5140, "light::loadchunkitem::unknown 0x1234\n"},
        {0x5180, ""},
    };
    for (const Case& c : cases) {
        y3d::Scene root;
        const std::string out = captureStdout([&] {
            loadObject(root, [&](WriteBuffer& w) {
                chunk(w, 0x5000, [&](WriteBuffer& b) {
                    // The scene is the root itself, so its unknown item goes directly into the
                    // outer chunk. Other kinds are wrapped as a child of a scene.
                    if (c.kind == 0x5000) {
                        chunk(b, 0x1234, [](WriteBuffer& d) { d.write(7u); });
                        name(b, "after");
                        return;
                    }
                    chunk(b, c.kind, [](WriteBuffer& d) {
                        chunk(d, 0x1234, [](WriteBuffer& e) { e.write(7u); });
                        name(d, "after");
                    });
                });
            });
        });
        EXPECT_EQ(out, c.message) << std::hex << c.kind;
        // at(0) throws if the child was not created, where plain indexing would read past the end
        // of an empty list.
        const y3d::SceneNode& node = c.kind == 0x5000 ? root : *root.mChildren.at(0);
        EXPECT_EQ(node.mName, "after") << std::hex << c.kind;
    }
}

TEST(MeshInstance, MaterialReferencesByIndex) {
    y3d::MeshInstance instance;
    loadObject(instance, [](WriteBuffer& w) {
        chunk(w, 0x5120, [](WriteBuffer& b) {
            name(b, "cube", 0xF040);
            // The payload is a four-byte index followed by the name, which runs to the end of the
            // chunk. The next item uses index 2 again and replaces "first".
            chunk(b, 0xFF80, [](WriteBuffer& c) {
                c.write(2);
                c.write(std::string("first"));
            });
            chunk(b, 0xFF80, [](WriteBuffer& c) {
                c.write(2);
                c.write(std::string("second"));
            });
            // Two bytes cannot hold an index. They are stored low byte first, 0x61 then 0x62, and
            // both become the name for index 0.
            chunk(b, 0xFF80, [](WriteBuffer& c) { c.write(static_cast<unsigned short>(0x6261)); }); // "ab"
        });
    });
    EXPECT_EQ(instance.mMeshName, "cube");
    EXPECT_EQ(instance.getMaterialReference(2), "second");
    EXPECT_EQ(instance.getMaterialReference(3), "");
    EXPECT_EQ(instance.getMaterialReference(0), "ab")
        << "too short for an index: index 0, the name runs to the end";
}

TEST(MeshInstance, WritesMeshNameThenMaterialsInIndexOrderThenCommonItems) {
    y3d::MeshInstance instance("box", "cube");
    // Indices are set out of order, and a negative one is accepted. All three must survive the
    // round trip.
    instance.setMaterialReference(5, "e");
    instance.setMaterialReference(-1, "a");
    instance.setMaterialReference(0, "b");
    const Bytes bytes = writeObject(instance);
    // The items of the kind itself come first, then the common ones: the name and three tracks.
    EXPECT_EQ(childIds(bytes),
              std::vector<unsigned short>({0xF040, 0xFF80, 0xFF80, 0xFF80, 0xF010, 0xFA00, 0xFA10, 0xFA20}));
    y3d::MeshInstance back;
    loadObject(back, [&](WriteBuffer& w) { instance.writeChunk(w); });
    EXPECT_EQ(back.mMaterialNames, instance.mMaterialNames);
    EXPECT_EQ(back.mName, "box");
    EXPECT_EQ(writeObject(back), bytes);
}

TEST(Light, FlagIsTrueOnlyForOneAndTracksRoundTrip) {
    y3d::Light light;
    loadObject(light, [](WriteBuffer& w) {
        // The flag is true for a byte of 1, not for just any value other than zero, so 2 reads as
        // false.
        chunk(w, 0x5140, [](WriteBuffer& b) { chunk(b, 0x5151, [](WriteBuffer& c) { c.write('\x02'); }); });
    });
    EXPECT_FALSE(light.mFlag);
    y3d::Light written("sun");
    written.mFlag = true;
    written.mEnergy.mValue.mBaseValue = 2.5f;
    written.mDistance.mValue.mKeys.push_back(key(0, 10));
    // Changes one channel only. The others keep their default of 1, so the colour read back is (1,
    // 0.5, 1, 1).
    written.mColor.mG.mBaseValue = 0.5f;
    EXPECT_EQ(childIds(writeObject(written)),
              std::vector<unsigned short>({0xFA30, 0x5160, 0x5150, 0x5151, 0xF010, 0xFA00, 0xFA10, 0xFA20}));
    y3d::Light back;
    loadObject(back, [&](WriteBuffer& w) { written.writeChunk(w); });
    EXPECT_TRUE(back.mFlag);
    EXPECT_EQ(back.mEnergy.mValue.mBaseValue, 2.5f);
    EXPECT_EQ(back.mDistance.mValue.mKeys.size(), 1u);
    EXPECT_EQ(back.mColor.getValue(0), y3d::Color4f(1, 0.5f, 1, 1));
    const Bytes flagOff = writeObject(light);
    const Bytes flagItem = {0x51, 0x51, 0x00};
    EXPECT_NE(std::search(flagOff.begin(), flagOff.end(), flagItem.begin(), flagItem.end()), flagOff.end())
        << "a flag byte of 2 is written back as 0";
}

// A static node is one whose location, rotation and scale do not change over time. Other tracks,
// such as the lens of a camera, do not count.
TEST(SceneNode, IsStaticLooksAtLocationScaleAndRotationOnly) {
    struct Case {
        const char* what;
        int locationKeys;
        int locationMode;
        int wKeys; // keys on rotation channel w
        bool euler;
        int lensKeys;
        bool expected;
    };
    // One key still means a constant value, unless the extrapolation is cyclic. Two keys always
    // count as movement here, even with equal values. Channel w matters only for quaternions,
    // because Euler mode does not use it.
    const Case cases[] = {
        {"nothing keyed", 0, 0, 0, false, 0, true},
        {"one location key, constant", 1, 0, 0, false, 0, true},
        {"one location key, cyclic", 1, 2, 0, false, 0, false},
        {"two location keys", 2, 0, 0, false, 0, false},
        {"two keys on w in Euler mode", 0, 0, 2, true, 0, true},
        {"two keys on w in quaternion mode", 0, 0, 2, false, 0, false},
        {"keyed lens", 0, 0, 0, false, 3, true},
    };
    for (const Case& c : cases) {
        y3d::Camera camera;
        for (int i = 0; i < c.locationKeys; ++i)
            camera.mLocation.mY.mKeys.push_back(key(float(i), 1));
        camera.mLocation.mY.mExtrapolation = c.locationMode;
        for (int i = 0; i < c.wKeys; ++i)
            camera.mRotation.mW.mKeys.push_back(key(float(i), 1));
        camera.mRotation.mEuler = c.euler;
        for (int i = 0; i < c.lensKeys; ++i)
            camera.mLens.mValue.mKeys.push_back(key(float(i), 1));
        EXPECT_EQ(camera.isStatic(), c.expected) << c.what;
    }
    y3d::Dummy scaled;
    // Two keys on a single scale axis are enough to make the node count as moving.
    scaled.mScale.mZ.mKeys = {key(0, 1), key(1, 2)};
    EXPECT_FALSE(scaled.isStatic());
}

TEST(SceneNode, RootWritesNoTracksOtherNodesAlways) {
    y3d::Scene scene("s");
    // addChild() takes over the node and returns it with its own type, so calls can be chained and
    // fields of the kind can be set.
    y3d::Dummy* dummy = scene.addChild(new y3d::Dummy("d"));
    dummy->addChild(new y3d::Camera("c"));
    // The root writes its name and children but none of its tracks, so values set on them are lost
    // on saving. The dummy below writes its tracks although they are untouched.
    EXPECT_EQ(childIds(writeObject(scene)), std::vector<unsigned short>({0xF010, 0x5130}));
    EXPECT_EQ(childIds(writeObject(*dummy)),
              std::vector<unsigned short>({0xF010, 0xFA00, 0xFA10, 0xFA20, 0x5110}));
    EXPECT_EQ(childIds(writeObject(*dummy->mChildren[0])),
              std::vector<unsigned short>({0xFA40, 0xF010, 0xFA00, 0xFA10, 0xFA20}));
    y3d::Scene unnamed;
    const Bytes bytes = writeObject(unnamed);
    // Each chunk is a two-byte id, a four-byte size and the payload, low bytes first. The size
    // leaves out the chunk's own header: the name has 1 byte, and the scene has 2 + 4 + 1 = 7.
    EXPECT_EQ(bytes, Bytes({0x00, 0x50, 7, 0, 0, 0, 0x10, 0xF0, 1, 0, 0, 0, 0}))
        << "an empty name is one NUL";
}

TEST(SceneNode, AFailingChildIsDroppedAndItsSiblingsStay) {
    y3d::Scene scene;
    loadObject(scene, [](WriteBuffer& w) {
        chunk(w, 0x5000, [](WriteBuffer& b) {
            chunk(b, 0x5130, [](WriteBuffer& c) { name(c, "before"); });
            chunk(b, 0x5130, [](WriteBuffer& c) {
                name(c, "holder");
                // This camera reads a name and a child before it fails, and both go with it. The
                // failure stops at the holder, which keeps the light that follows.
                chunk(c, 0x5110, [](WriteBuffer& d) {
                    name(d, "broken");
                    chunk(d, 0x5140, [](WriteBuffer& e) { name(e, "inside broken"); });
                    zeroRotation(d);
                    name(d, "never");
                });
                chunk(c, 0x5140, [](WriteBuffer& d) { name(d, "next to broken"); });
            });
            // Fails directly under the root. Five nodes are listed at the two levels, and the two
            // cameras are the ones dropped.
            chunk(b, 0x5110, [](WriteBuffer& c) { zeroRotation(c); });
            chunk(b, 0x5130, [](WriteBuffer& c) { name(c, "after"); });
            name(b, "root");
        });
    });
    EXPECT_EQ(scene.mName, "root");
    // The count has to be certain before indexing, so this check ends the test if it fails.
    ASSERT_EQ(scene.mChildren.size(), 3u);
    EXPECT_EQ(scene.mChildren[0]->mName, "before");
    EXPECT_EQ(scene.mChildren[2]->mName, "after");
    const y3d::SceneNode& holder = *scene.mChildren[1];
    ASSERT_EQ(holder.mChildren.size(), 1u);
    EXPECT_EQ(holder.mChildren[0]->mName, "next to broken");
}

TEST(SceneNode, ClearDeletesTheSubtree) {
    y3d::Scene scene("s");
    scene.mLocation.mX.mBaseValue = 3;
    y3d::Dummy* dummy = scene.addChild(new y3d::Dummy("d"));
    dummy->addChild(new y3d::Light("l"))->addChild(new y3d::MeshInstance("m", "cube"));
    // The children are deleted here, so dummy must not be used after this call. The tracks of the
    // root are reset as well.
    scene.clear();
    EXPECT_TRUE(scene.mChildren.empty());
    EXPECT_TRUE(scene.mName.empty());
    EXPECT_EQ(scene.mLocation.mX.mBaseValue, 0.0f);
}

TEST(SceneNode, EveryKindRoundTripsItsTracks) {
    y3d::Scene scene("world");
    y3d::Camera* camera = scene.addChild(new y3d::Camera("eye"));
    camera->mLens.mValue.mKeys = {key(0, 0.5f), key(4, 1.0f)};
    camera->mLens.mValue.mInterpolation = y3d::TrackBlenderFloat::InterpolationLinear;
    camera->mLocation.mX.mBaseValue = 1;
    camera->mLocation.mZ.mKeys = {key(0, 0), key(2, 5)};
    camera->mLocation.mZ.mInterpolation = y3d::TrackBlenderFloat::InterpolationLinear;
    // Cyclic with offset repeats the keyed stretch and adds its total rise each time round.
    camera->mLocation.mZ.mExtrapolation = y3d::TrackBlenderFloat::ExtrapolationCyclicOffset;
    camera->mRotation.mEuler = true;
    camera->mRotation.mY.mBaseValue = 0.25f;
    camera->mScale.mY.mBaseValue = 1;
    y3d::Dummy* dummy = scene.addChild(new y3d::Dummy("pivot"));
    // The third argument ends up in mY, as the last check of this test shows.
    dummy->mRotation.setBaseValue(MathBase::Quatf(0, 0, 1, 0));
    dummy->mRotation.mX.mKeys = {key(1, 0)};
    dummy->addChild(new y3d::Light("lamp"))->mColor.mA.mKeys = {key(0, 1), key(1, 0)};
    const Bytes bytes = writeObject(scene);

    y3d::Scene back;
    loadObject(back, [&](WriteBuffer& w) { scene.writeChunk(w); });
    // Equal bytes cover all written fields at once. The checks below make sure that the values
    // also mean the same when evaluated.
    EXPECT_EQ(writeObject(back), bytes);
    // Must hold before the cast below, because static_cast does not check that the first child
    // really is a camera.
    ASSERT_EQ(types(back), std::vector<int>({0x5110, 0x5130}));
    const y3d::Camera& eye = static_cast<const y3d::Camera&>(*back.mChildren[0]);
    // Halfway between the keys (0, 0.5) and (4, 1.0), linear interpolation gives 0.75.
    EXPECT_EQ(eye.mLens.mValue.getValue(2), 0.75f);
    EXPECT_TRUE(eye.mRotation.mEuler);
    // The keys span 2 time units and rise by 5. Time 3 wraps to 1, where the line is at 2.5, and
    // one full round adds 5, giving 7.5.
    EXPECT_EQ(eye.mLocation.mZ.getValue(3), 7.5f);
    EXPECT_EQ(back.mChildren[1]->mRotation.mY.mBaseValue, 1.0f);
}

TEST(SceneNode, RotationSettersChooseTheMode) {
    y3d::Dummy dummy;
    dummy.setEulerRotation(MathBase::Vector3f(1, 2, 3));
    EXPECT_TRUE(dummy.mRotation.mEuler);
    EXPECT_EQ(dummy.mRotation.mZ.mBaseValue, 3.0f);
    // Switches back to quaternion mode and normalises: the length is 2, so z becomes 2 / 2 = 1.
    dummy.setRotation(MathBase::Quatf(0, 0, 0, 2));
    EXPECT_FALSE(dummy.mRotation.mEuler);
    EXPECT_EQ(dummy.mRotation.mZ.mBaseValue, 1.0f);
    // A quaternion of length 0 is refused with an exception, so callers that compute rotations
    // must be ready for it.
    EXPECT_THROW(dummy.setRotation(MathBase::Quatf(0, 0, 0, 0)), y3d::Exception);
}
