/*
 * Builds chunk trees in memory, loads them through y3d objects or a whole manager, and compares
 * the resulting trees, the lines printed while loading and the chunks written back. The small
 * helpers write rotations and deep chains, and measure the bone and node trees that come out. The
 * first tests load single armatures and bone groups, including data that fails or ends early. The
 * depth tests go through the manager, because it notes which kind of tree was cut.
 */
#include "scene_bytes.h"

#include "y3d_armature.h"
#include "y3d_bonegroup.h"
#include "y3d_dummy.h"
#include "y3d_manager.h"
#include "y3d_scene.h"

#include <gtest/gtest.h>

using namespace scenebytes;
using ChunkLib::WriteBuffer;
using Bone = y3d::Armature::Bone;

namespace {

// Writes a rotation whose base value is (wValue, 0, 0, 0). The loader normalises it, so 2 comes
// back as 1, while 0 leaves no direction to normalise and makes the owner's load fail.
void rotation(WriteBuffer& w, float wValue) {
    chunk(w, 0xFA10, [=](WriteBuffer& b) {
        chunk(b, 0xF007, [=](WriteBuffer& c) {
            c.write(wValue);
            c.write(0.0f);
            c.write(0.0f);
            c.write(0.0f);
        });
    });
}

// Counts the bone itself as well as everything below it, so a root with two childless bones gives
// 3.
int boneCount(const Bone& bone) {
    int count = 1;
    for (const Bone* child : bone.mChildren)
        count += boneCount(*child);
    return count;
}

// Chunks nested depth levels deep, each of kind id with a name, innermost last.
void nested(WriteBuffer& w, unsigned short id, int depth) {
    // Opens every level before closing one, in loops instead of recursion, so that a depth of
    // 200000 costs the test no stack. The name goes in before the next level opens and so belongs
    // to its own level: "n0" is the outermost.
    for (int i = 0; i < depth; ++i) {
        w.openChunk(id);
        name(w, "n" + std::to_string(i));
    }
    for (int i = 0; i < depth; ++i)
        w.closeChunk();
}

// Counts the steps below the node, not the node itself: a leaf gives 0. It recurses once per
// level, which is fine only because the loader has already cut the tree.
int chainLength(const y3d::SceneNode& node) {
    return node.mChildren.empty() ? 0 : 1 + chainLength(*node.mChildren.back());
}

// The same count for bones, which follows the first child; the root bone itself is not counted.
int chainLength(const Bone& bone) {
    return bone.mChildren.empty() ? 0 : 1 + chainLength(*bone.mChildren[0]);
}

} // namespace

TEST(Armature, LoadsTheBoneTreeAndReportsIt) {
    y3d::Armature armature;
    const std::string out = captureStdout([&] {
        loadObject(armature, [](WriteBuffer& w) {
            chunk(w, 0x5180, [](WriteBuffer& b) {
                name(b, "skeleton");
                chunk(b, 0x5150, [](WriteBuffer& c) { c.write(1.0f); }); // a light's item: skipped silently
                chunk(b, 0x5190, [](WriteBuffer& c) {
                    name(c, "root");
                    rotation(c, 1);
                    chunk(c, 0x5190, [](WriteBuffer& d) {
                        name(d, "upper");
                        // A chunk kind that a bone does not know: the expected output below has no
                        // line for it, and the sibling after it still loads.
                        chunk(d, 0x7770, [](WriteBuffer& e) { e.write(1u); });
                    });
                    chunk(c, 0x5190, [](WriteBuffer& d) {
                        name(d, "lower");
                        rotation(d, 2);
                    });
                });
            });
        });
    });
    // One line for the root bone item and one for each rotation, those of "root" and "lower";
    // "upper" has none.
    EXPECT_EQ(out, "  rootbone\n  got rotation for bone\n  got rotation for bone\n");
    EXPECT_EQ(armature.getType(), 0x5180);
    EXPECT_EQ(armature.mName, "skeleton");
    EXPECT_EQ(armature.mRootBone.mName, "root");
    EXPECT_EQ(boneCount(armature.mRootBone), 3);
    ASSERT_EQ(armature.mRootBone.mChildren.size(), 2u);
    EXPECT_EQ(armature.mRootBone.mChildren[1]->mName, "lower");
    // The file holds (2, 0, 0, 0), of length 2; dividing by the length gives 1.
    EXPECT_EQ(armature.mRootBone.mChildren[1]->mRotation.mW.mBaseValue, 1.0f) << "normalised";
}

TEST(Armature, ASecondRootBoneItemExtendsTheRootBone) {
    y3d::Armature armature;
    captureStdout([&] {
        loadObject(armature, [](WriteBuffer& w) {
            chunk(w, 0x5180, [](WriteBuffer& b) {
                // Two root bone items in one armature load into the same bone. Their names are
                // joined, "ro" and "ot" to "root", and each adds its own child, so the second
                // child is "ot".
                for (const char* part : {"ro", "ot"})
                    chunk(b, 0x5190, [=](WriteBuffer& c) {
                        name(c, part);
                        chunk(c, 0x5190, [=](WriteBuffer& d) { name(d, part); });
                    });
            });
        });
    });
    EXPECT_EQ(armature.mRootBone.mName, "root");
    ASSERT_EQ(armature.mRootBone.mChildren.size(), 2u);
    EXPECT_EQ(armature.mRootBone.mChildren[1]->mName, "ot");
}

TEST(Armature, AFailingBoneIsDroppedAndItsSiblingsStay) {
    y3d::Armature armature;
    captureStdout([&] {
        loadObject(armature, [](WriteBuffer& w) {
            chunk(w, 0x5180, [](WriteBuffer& b) {
                chunk(b, 0x5190, [](WriteBuffer& c) {
                    chunk(c, 0x5190, [](WriteBuffer& d) { name(d, "a"); });
                    chunk(c, 0x5190, [](WriteBuffer& d) {
                        name(d, "broken");
                        // This child is complete before its parent fails, so dropping "broken" has
                        // to take an already loaded subtree with it.
                        chunk(d, 0x5190, [](WriteBuffer& e) { name(e, "below broken"); });
                        // Four zeros cannot be normalised: this is what makes the bone fail, after
                        // its name and child were read.
                        rotation(d, 0);
                    });
                    chunk(c, 0x5190, [](WriteBuffer& d) { name(d, "c"); });
                });
                // Comes after the bone tree, so the name arrives only if reading resumes at the
                // armature's own level after the failure.
                name(b, "arm");
            });
        });
    });
    EXPECT_EQ(armature.mName, "arm");
    ASSERT_EQ(armature.mRootBone.mChildren.size(), 2u);
    EXPECT_EQ(armature.mRootBone.mChildren[0]->mName, "a");
    EXPECT_EQ(armature.mRootBone.mChildren[1]->mName, "c");
}

// Writing armatures keeps them, their bones and every node below them.
TEST(Armature, WritesItsBoneTreeAndTheNodesBelowIt) {
    y3d::Scene scene("s");
    y3d::Armature* armature = scene.addChild(new y3d::Armature("rig"));
    armature->mRootBone.mName = "hip";
    armature->mRootBone.mRotation.mEuler = true;
    armature->mRootBone.mRotation.mZ.mBaseValue = 0.5f;
    // The tree becomes hip with spine and leg, and neck below spine: four bones, the count
    // expected after loading.
    Bone* spine = armature->mRootBone.addChild("spine");
    spine->addChild("neck")->mRotation.mX.mKeys.resize(2);
    armature->mRootBone.addChild("leg");
    armature->mLocation.mY.mBaseValue = 2;
    armature->addChild(new y3d::Dummy("held"))->addChild(new y3d::Dummy("deeper"));

    // The order is part of the check: the root bone comes first, then the name and the tracks, and
    // the child node last.
    EXPECT_EQ(childIds(writeObject(*armature)),
              std::vector<unsigned short>({0x5190, 0xF010, 0xFA00, 0xFA10, 0xFA20, 0x5130}));
    y3d::Scene back;
    captureStdout([&] { loadObject(back, [&](WriteBuffer& w) { scene.writeChunk(w); }); });
    ASSERT_EQ(back.mChildren.size(), 1u);
    // Must stop the test on a mismatch, since the static_cast below does not check the type.
    ASSERT_EQ(back.mChildren[0]->getType(), 0x5180);
    const y3d::Armature& rig = static_cast<const y3d::Armature&>(*back.mChildren[0]);
    EXPECT_EQ(rig.mName, "rig");
    EXPECT_EQ(rig.mLocation.mY.mBaseValue, 2.0f);
    EXPECT_EQ(rig.mRootBone.mName, "hip");
    EXPECT_TRUE(rig.mRootBone.mRotation.mEuler);
    EXPECT_EQ(boneCount(rig.mRootBone), 4);
    EXPECT_EQ(rig.mRootBone.mChildren[0]->mChildren[0]->mRotation.mX.mKeys.size(), 2u);
    ASSERT_EQ(rig.mChildren.size(), 1u);
    EXPECT_EQ(rig.mChildren[0]->mChildren.at(0)->mName, "deeper");
    // Comparing the bytes of both scenes also covers written values that have no check of their
    // own above.
    EXPECT_EQ(writeObject(back), writeObject(scene));
}

TEST(BoneGroup, LoadsWeightsAndName) {
    y3d::BoneGroup group;
    const std::string out = captureStdout([&] {
        loadObject(group, [](WriteBuffer& w) {
            chunk(w, 0x2300, [](WriteBuffer& b) {
                // Unlike a bone, a bone group reports a chunk kind it does not know, hence the
                // first line of the expected output.
                chunk(b, 0x2200, [](WriteBuffer& c) { c.write(1u); });
                chunk(b, 0x2310, [](WriteBuffer& c) {
                    // Writes the pairs (0, 0.5), (10, 0.5) and (20, 0.5); the last is the one
                    // compared below.
                    for (unsigned int i = 0; i < 3; ++i) {
                        c.write(i * 10);
                        c.write(0.5f);
                    }
                    c.write('x'); // not a whole weight: skipped
                });
                // The name follows the weights here, so the group must accept its items in this
                // order too.
                name(b, "g");
            });
        });
    });
    EXPECT_EQ(out, "Unknown chunk with ID=0x2200\n    bonegroup::g\n");
    EXPECT_EQ(group.mName, "g");
    ASSERT_EQ(group.mWeights.size(), 3u);
    EXPECT_EQ(group.mWeights[2], y3d::BoneGroupWeight(20, 0.5f));
    // Clearing drops the weights but keeps the name, so the group written next holds a name chunk
    // alone.
    group.clear();
    EXPECT_TRUE(group.mWeights.empty());
    EXPECT_EQ(group.mName, "g");
    EXPECT_EQ(childIds(writeObject(group)), std::vector<unsigned short>({0xF010}))
        << "no weights, no weight chunk";
}

TEST(BoneGroup, NameWithoutNulIsStillReported) {
    y3d::BoneGroup group;
    const std::string out = captureStdout([&] {
        loadObject(group, [](WriteBuffer& w) {
            // The name chunk holds the single byte 'a' and ends there, so the end of the chunk has
            // to end the name.
            chunk(w, 0x2300, [](WriteBuffer& b) { chunk(b, 0xF010, [](WriteBuffer& c) { c.write('a'); }); });
        });
    });
    EXPECT_EQ(out, "    bonegroup::a\n");
}

// A file may nest nodes and bones without end; past the depth limit the
// subtree is dropped instead of running the stack out.
TEST(DepthLimit, NodesDeeperThanTheLimitAreDropped) {
    struct Case {
        int depth;
        int expectedChain;
    };
    // 512 is the last depth that loads whole and 513 the first that is cut. The 200000 case would
    // exhaust the stack if the loader went down every level.
    const Case cases[] = {{511, 511}, {512, 512}, {513, 512}, {600, 512}, {200000, 512}};
    for (const Case& c : cases) {
        const Bytes file = sceneFile([&](WriteBuffer& w) {
            chunk(w, 0x5000, [&](WriteBuffer& b) {
                name(b, "deep");
                chunk(b, 0x5130, [&](WriteBuffer& d) {
                    // The enclosing node is level one of the chain, so the helper adds one level
                    // less.
                    nested(d, 0x5130, c.depth - 1);
                    name(d, "first");
                });
                // Shows that after a cut the loader finds its way back to the scene's level and
                // reads on.
                chunk(b, 0x5130, [](WriteBuffer& d) { name(d, "sibling"); });
            });
        });
        y3d::Manager manager;
        manager.load(file.data(), static_cast<int>(file.size()));
        ASSERT_EQ(manager.mScenes.size(), 1u) << c.depth;
        const y3d::Scene& scene = *manager.mScenes[0];
        ASSERT_EQ(scene.mChildren.size(), 2u) << c.depth;
        EXPECT_EQ(scene.mChildren[1]->mName, "sibling") << c.depth;
        // The helper leaves out the node it starts from, so the 1 adds it: 511 below the first
        // node make 512.
        EXPECT_EQ(1 + chainLength(*scene.mChildren[0]), c.expectedChain) << c.depth;
        // The manager notes the cut for the file's reader to report.
        EXPECT_EQ(manager.mTreeCuts.nodes, c.depth > 512) << c.depth;
        // Nodes and bones are noted apart; a cut in one must not show up as a cut in the other.
        EXPECT_FALSE(manager.mTreeCuts.bones) << c.depth;
    }
}

TEST(DepthLimit, BonesDeeperThanTheLimitAreDropped) {
    struct Case {
        int depth; // child bones below the root bone
        int expectedChain;
    };
    // The root bone is not part of the depth, so 512 bones may hang below it, and 513 is again the
    // first depth cut.
    const Case cases[] = {{512, 512}, {513, 512}, {100000, 512}};
    for (const Case& c : cases) {
        const Bytes file = sceneFile([&](WriteBuffer& w) {
            chunk(w, 0x5000, [&](WriteBuffer& b) {
                chunk(b, 0x5180, [&](WriteBuffer& d) {
                    chunk(d, 0x5190, [&](WriteBuffer& e) {
                        name(e, "root");
                        nested(e, 0x5190, c.depth);
                    });
                    // Written after the bones, so it is read only if the armature goes on after
                    // the cut.
                    name(d, "rig");
                });
            });
        });
        y3d::Manager manager;
        captureStdout([&] { manager.load(file.data(), static_cast<int>(file.size())); });
        ASSERT_EQ(manager.mScenes.size(), 1u);
        ASSERT_EQ(manager.mScenes[0]->mChildren.size(), 1u);
        const y3d::Armature& rig = static_cast<const y3d::Armature&>(*manager.mScenes[0]->mChildren[0]);
        EXPECT_EQ(rig.mName, "rig") << c.depth;
        EXPECT_EQ(chainLength(rig.mRootBone), c.expectedChain) << c.depth;
        EXPECT_EQ(manager.mTreeCuts.bones, c.depth > 512) << c.depth;
        EXPECT_FALSE(manager.mTreeCuts.nodes) << c.depth;
    }
}

TEST(DepthLimit, BonesBelowTheDeepestNodeStillLoad) {
    // An armature at the deepest node level allowed, holding the deepest bone
    // chain allowed: both limits at once must still fit the stack.
    const Bytes file = sceneFile([](WriteBuffer& w) {
        chunk(w, 0x5000, [](WriteBuffer& b) {
            // 511 nodes around the armature make it node number 512, the last level that loads.
            for (int i = 0; i < 511; ++i)
                b.openChunk(0x5130);
            chunk(b, 0x5180, [](WriteBuffer& d) {
                name(d, "rig");
                // 600 bones go past the bone limit, so the chain is cut at 512 while no node is
                // dropped.
                chunk(d, 0x5190, [](WriteBuffer& e) { nested(e, 0x5190, 600); });
            });
            for (int i = 0; i < 511; ++i)
                b.closeChunk();
        });
    });
    y3d::Manager manager;
    captureStdout([&] { manager.load(file.data(), static_cast<int>(file.size())); });
    ASSERT_EQ(manager.mScenes.size(), 1u);
    const y3d::SceneNode* node = manager.mScenes[0];
    // Ends at the armature: its bones hang from the root bone and are not among its child nodes.
    while (!node->mChildren.empty())
        node = node->mChildren[0];
    ASSERT_EQ(node->getType(), 0x5180);
    EXPECT_EQ(chainLength(static_cast<const y3d::Armature*>(node)->mRootBone), 512);
    EXPECT_TRUE(manager.mTreeCuts.bones);
    EXPECT_FALSE(manager.mTreeCuts.nodes);
    // The next load notes only its own cuts.
    const Bytes flat =
        sceneFile([](WriteBuffer& w) { chunk(w, 0x5000, [](WriteBuffer& b) { name(b, "flat"); }); });
    // Uses the same manager on purpose: a flag left over from the first load would show here.
    manager.load(flat.data(), static_cast<int>(flat.size()));
    EXPECT_FALSE(manager.mTreeCuts.any());
}
