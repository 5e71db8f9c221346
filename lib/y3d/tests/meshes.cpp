/*
 * Tests how meshes, submeshes, materials and images are read from and written to chunked binary
 * data. Loading tests build the bytes with nested chunk() lambdas, hand them to loadObject() and
 * then inspect the public fields. Writing tests list the ids of the written items with childIds(),
 * or feed writeChunk() back through loadObject() into a second object and compare the two.
 * Messages printed while loading are part of the expected behaviour, so captureStdout() wraps the
 * loads whose output is checked. An item id gets its meaning from the chunk around it: 0xF020 is a
 * bounding box in a submesh but a file name in an image.
 */
#include "scene_bytes.h"

#include "y3d_bonegroup.h"
#include "y3d_image.h"
#include "y3d_material.h"
#include "y3d_mesh.h"
#include "y3d_submesh.h"
#include "y3d_texture.h"

#include <gtest/gtest.h>

using namespace scenebytes;
using ChunkLib::WriteBuffer;

namespace {

// Writes bare floats with no count in front. The reader works out the number of elements from the
// chunk size, so three floats give one vector and six give two.
void floats(WriteBuffer& w, std::initializer_list<float> values) {
    for (float v : values)
        w.write(v);
}

} // namespace

// Whether the flag item is written depends on the whole number, but the item holds a single byte,
// so the two can disagree.
TEST(Mesh, FlagsAreWrittenAsTheirLowByteOnlyWhenSet) {
    y3d::Mesh plain;
    loadObject(plain, [](WriteBuffer& w) { chunk(w, 0x2000, [](WriteBuffer& b) { name(b, "m"); }); });
    EXPECT_EQ(plain.mName, "m");
    EXPECT_EQ(plain.mFlags, 0);
    EXPECT_EQ(childIds(writeObject(plain)), std::vector<unsigned short>({0xF010}));

    y3d::Mesh wide("w");
    // 256 is not zero, so item 0x2011 is written, yet its low byte is 0 and the flags come back as
    // 0. The value 7 further down fits in the byte and survives.
    wide.mFlags = 256;
    EXPECT_EQ(childIds(writeObject(wide)), std::vector<unsigned short>({0xF010, 0x2011}));
    y3d::Mesh back;
    loadObject(back, [&](WriteBuffer& w) { wide.writeChunk(w); });
    EXPECT_EQ(back.mFlags, 0);

    y3d::Mesh seven("s");
    seven.mFlags = 7;
    y3d::Mesh seven2;
    loadObject(seven2, [&](WriteBuffer& w) { seven.writeChunk(w); });
    EXPECT_EQ(seven2.mFlags, 7);
}

TEST(Mesh, ShortBoundingBoxSetsWhatFitsAndMarksTheBox) {
    y3d::Mesh mesh;
    // Presetting the far corner shows which part the load touches. The three floats fill min, max
    // keeps its 9s, and the box still counts as present.
    mesh.mBoundingBox.max = MathBase::Vector3f(9, 9, 9);
    loadObject(mesh, [](WriteBuffer& w) {
        chunk(w, 0x2000, [](WriteBuffer& b) {
            chunk(b, 0xF020, [](WriteBuffer& c) { floats(c, {1, 2, 3}); });
        });
    });
    EXPECT_TRUE(mesh.mHasBoundingBox);
    EXPECT_EQ(mesh.mBoundingBox.min, MathBase::Vector3f(1, 2, 3));
    EXPECT_EQ(mesh.mBoundingBox.max, MathBase::Vector3f(9, 9, 9));
}

TEST(Mesh, UnknownItemsPrintTheMeshMessageAndLoadingGoesOn) {
    y3d::Mesh mesh;
    const std::string out = captureStdout([&] {
        loadObject(mesh, [](WriteBuffer& w) {
            chunk(w, 0x2000, [](WriteBuffer& b) {
                // A bone group belongs inside a submesh, where 0x2300 is known. Directly in a mesh
                // it is reported and skipped as a whole, so its inner name "g" never reaches the
                // mesh.
                chunk(b, 0x2300, [](WriteBuffer& c) { name(c, "g"); });
                chunk(b, 0x2200, [](WriteBuffer& c) { name(c, "red", 0xF050); });
                // Placed after the unknown item to prove that the reader resumes at the right
                // position.
                name(b, "after");
            });
        });
    });
    EXPECT_EQ(out, "mesh::Unknown chunk with ID=0x2300\n");
    ASSERT_EQ(mesh.mSubmeshes.size(), 1u);
    EXPECT_EQ(mesh.mSubmeshes[0]->mMaterial, "red");
    EXPECT_EQ(mesh.mName, "after");
}

// Texture coordinates (0xFF10) and colours (0xFF20) may occur several times, and each item adds a
// channel. Positions (0xFF00) exist once, so a later item takes the place of an earlier one.
TEST(Submesh, ChannelsAppendAndStreamsReplace) {
    y3d::Submesh sub;
    const std::string out = captureStdout([&] {
        loadObject(sub, [](WriteBuffer& w) {
            chunk(w, 0x2200, [](WriteBuffer& b) {
                chunk(b, 0xFF10, [](WriteBuffer& c) { floats(c, {1, 2, 3}); });
                chunk(b, 0xFF00, [](WriteBuffer& c) { floats(c, {1, 1, 1, 2, 2, 2}); });
                chunk(b, 0xFF10, [](WriteBuffer& c) { floats(c, {4, 5, 6, 7, 8, 9}); });
                // Replaces the two positions read before with one, which is why the size checked
                // below is 1 and not 3.
                chunk(b, 0xFF00, [](WriteBuffer& c) { floats(c, {5, 5, 5}); });
                chunk(b, 0xFF20, [](WriteBuffer& c) { floats(c, {1, 0, 0, 1}); });
                // A colour takes four floats, 16 bytes. 28 bytes therefore give one whole colour,
                // and the 12 bytes left over are dropped.
                chunk(b, 0xFF20, [](WriteBuffer& c) { floats(c, {0, 1, 0, 1, 0, 0, 1}); }); // 28 bytes
                chunk(b, 0xFF30, [](WriteBuffer& c) { c.write(0u), c.write(1u), c.write(2u); });
                // Of these two unknown items one has no payload and one has four bytes, and
                // together they give a single message line.
                chunk(b, 0x1234);
                chunk(b, 0x1234, [](WriteBuffer& c) { c.write(0u); });
            });
        });
    });
    EXPECT_EQ(out, "Unknown chunk with ID=0x1234\n");
    ASSERT_EQ(sub.mUVWs.size(), 2u);
    EXPECT_EQ(sub.mUVWs[0]->size(), 1u);
    EXPECT_EQ((*sub.mUVWs[1])[1], MathBase::Vector3f(7, 8, 9));
    ASSERT_TRUE(sub.mPositions);
    ASSERT_EQ(sub.mPositions->size(), 1u);
    EXPECT_EQ((*sub.mPositions)[0], MathBase::Vector3f(5, 5, 5));
    // A stream without an item stays a null pointer rather than an empty list, so callers have to
    // test it before use.
    EXPECT_FALSE(sub.mNormals);
    ASSERT_EQ(sub.mColors.size(), 2u);
    EXPECT_EQ(sub.mColors[1]->size(), 1u);
    ASSERT_TRUE(sub.mIndices);
    EXPECT_EQ((*sub.mIndices)[2].mIndex, 2u);
    EXPECT_FALSE(sub.mHasBoundingBox);
}

// An empty list and a missing one look the same in the file, so the difference is lost in a round
// trip.
TEST(Submesh, EmptyListsVanishOnWriting) {
    y3d::Submesh sub("mat");
    sub.setPositions(new y3d::UVWList);
    sub.addUVW(new y3d::UVWList(2));
    sub.addUVW(new y3d::UVWList);
    // Only the material name and the channel with two entries are written. The channel count drops
    // from 2 to 1, and because loading appends, a channel behind an empty one would come back with
    // a lower index.
    EXPECT_EQ(childIds(writeObject(sub)), std::vector<unsigned short>({0xF050, 0xFF10}));
    y3d::Submesh back;
    loadObject(back, [&](WriteBuffer& w) { sub.writeChunk(w); });
    EXPECT_EQ(back.mMaterial, "mat");
    EXPECT_FALSE(back.mPositions);
    EXPECT_EQ(back.mUVWs.size(), 1u);
}

TEST(Submesh, WritesEveryStreamInTheFileOrderAndReadsItBack) {
    y3d::Submesh sub("mat");
    sub.setBoundingBox(MathBase::AABBpointsf(MathBase::Vector3f(-1, -2, -3), MathBase::Vector3f(1, 2, 3)));
    sub.setIndices(new y3d::Submesh::IndexList(3));
    (*sub.mIndices)[1] = 7;
    sub.setPositions(new y3d::UVWList(2));
    sub.setNormals(new y3d::UVWList(2));
    (*sub.mNormals)[0] = MathBase::Vector3f(0, 0, 1);
    sub.addUVW(new y3d::UVWList(2));
    sub.addColors(new y3d::Submesh::ColorList(2));
    (*sub.mColors[0])[1] = y3d::Color4f(0.25f, 0.5f, 0.75f, 1);
    // The submesh takes over the group, but the returned pointer stays usable, so weights can
    // still be added and compared later.
    y3d::BoneGroup* group = sub.addBoneGroup(new y3d::BoneGroup("arm"));
    group->addWeight(1, 0.5f);
    // The order of these ids is fixed: material, box, indices, positions, normals, texture
    // coordinates, bone groups, colours. Colours come after the bone groups, not beside the other
    // vertex streams.
    EXPECT_EQ(childIds(writeObject(sub)),
              std::vector<unsigned short>({0xF050, 0xF020, 0xFF30, 0xFF00, 0xFF50, 0xFF10, 0x2300, 0xFF20}));

    y3d::Submesh back;
    const std::string out =
        captureStdout([&] { loadObject(back, [&](WriteBuffer& w) { sub.writeChunk(w); }); });
    // Reading a bone group prints its name, so this line appears even when nothing is wrong.
    EXPECT_EQ(out, "    bonegroup::arm\n");
    EXPECT_TRUE(back.mHasBoundingBox);
    EXPECT_EQ(back.mBoundingBox.max, MathBase::Vector3f(1, 2, 3));
    EXPECT_EQ(back.mIndices->mList, sub.mIndices->mList);
    EXPECT_EQ(back.mNormals->mList, sub.mNormals->mList);
    EXPECT_EQ(back.mColors[0]->mList, sub.mColors[0]->mList);
    ASSERT_EQ(back.mBoneGroups.size(), 1u);
    EXPECT_EQ(back.mBoneGroups[0]->mName, "arm");
    EXPECT_EQ(back.mBoneGroups[0]->mWeights.mList, group->mWeights.mList);
    // Comparing the bytes also covers what has no check of its own here, such as the positions and
    // the texture coordinates.
    EXPECT_EQ(writeObject(back), writeObject(sub));
}

TEST(Submesh, ClearKeepsMaterialAndCorners) {
    y3d::Submesh sub("mat");
    sub.setBoundingBox(MathBase::AABBpointsf(MathBase::Vector3f(1, 1, 1), MathBase::Vector3f(2, 2, 2)));
    sub.setPositions(new y3d::UVWList(3));
    sub.addColors(new y3d::Submesh::ColorList(3));
    sub.addBoneGroup(new y3d::BoneGroup("g"));
    // clear() drops the lists and the bone groups but only unmarks the box. The old corners stay
    // in mBoundingBox, so mHasBoundingBox must be asked before they are used.
    sub.clear();
    EXPECT_EQ(sub.mMaterial, "mat");
    EXPECT_FALSE(sub.mHasBoundingBox);
    EXPECT_EQ(sub.mBoundingBox.max, MathBase::Vector3f(2, 2, 2));
    EXPECT_FALSE(sub.mPositions);
    EXPECT_TRUE(sub.mColors.empty());
    EXPECT_TRUE(sub.mBoneGroups.empty());
}

TEST(Submesh, SettersReplaceAndKeepTheSameList) {
    y3d::Submesh sub;
    y3d::UVWList* first = new y3d::UVWList(1);
    sub.setPositions(first);
    // Without a check for the same pointer, the setter would free the list it is about to keep.
    sub.setPositions(first); // the same list stays alive
    EXPECT_EQ(sub.mPositions, first);
    sub.setPositions(new y3d::UVWList(2)); // the first one is freed (leak checks see it)
    EXPECT_EQ(sub.mPositions->size(), 2u);
    // addUVW() returns the index of the new channel, which setUVW() then accepts for replacing it.
    const int channel = sub.addUVW(new y3d::UVWList(1));
    EXPECT_EQ(channel, 0);
    sub.setUVW(0, new y3d::UVWList(4));
    EXPECT_EQ(sub.mUVWs[0]->size(), 4u);
}

TEST(SubmeshDeathTest, SetUVWOfAMissingChannelIsAProgrammingError) {
    y3d::Submesh sub;
    y3d::UVWList list;
    // No channel exists, so 0 < 0 fails. The pattern matches the text of the assertion, which
    // means that rewording the condition or renaming mUVWs breaks this test. The parentheses are
    // escaped because the pattern is a regular expression.
    EXPECT_DEATH(sub.setUVW(0, &list), "channel<\\(int\\)mUVWs.size\\(\\)");
}

TEST(Material, FlagsAndDefaults) {
    struct Case {
        const char* what;
        int shadeless; // byte of 0x6101, -1 for no chunk
        int second;    // byte of 0x6111, -1 for no chunk
        bool expectShadeless;
        bool expectSecond;
    };
    // The two flags differ in their defaults: without a chunk the first is false and the second
    // true. For the first a byte of 1 means true, while 2 still gives false.
    const Case cases[] = {
        {"no flag chunks", -1, -1, false, true},
        {"second flag 0", -1, 0, false, false},
        {"shadeless 2", 2, -1, false, true},
        {"shadeless 1", 1, 1, true, true},
    };
    for (const Case& c : cases) {
        y3d::Material material;
        loadObject(material, [&](WriteBuffer& w) {
            chunk(w, 0x6000, [&](WriteBuffer& b) {
                name(b, "m");
                // A negative number leaves the chunk out altogether, which is how the defaults are
                // reached.
                if (c.shadeless >= 0)
                    chunk(b, 0x6101,
                          [&](WriteBuffer& d) { d.write(static_cast<unsigned char>(c.shadeless)); });
                if (c.second >= 0)
                    chunk(b, 0x6111, [&](WriteBuffer& d) { d.write(static_cast<unsigned char>(c.second)); });
            });
        });
        EXPECT_EQ(material.mShadeless, c.expectShadeless) << c.what;
        EXPECT_EQ(material.mSecondFlag, c.expectSecond) << c.what;
    }
}

TEST(Material, AttributesAndTexturesRoundTrip) {
    y3d::Material material("skin");
    material.mShadeless = true;
    material.mSecondFlag = false;
    y3d::Material::Attribute* diffuse = material.addAttribute("diffuse", y3d::Color4f(1, 0.5f, 0.25f, 1));
    // Only the low byte of the flags is stored, so 0x1FF comes back as 0xFF.
    diffuse->addTexture("base", "stone", 0x1FF);
    diffuse->addTexture("detail", "moss");
    material.addAttribute("hardness", y3d::Color4f(50, 0, 0, 0));

    y3d::Material back;
    loadObject(back, [&](WriteBuffer& w) { material.writeChunk(w); });
    EXPECT_EQ(back.mName, "skin");
    EXPECT_TRUE(back.mShadeless);
    EXPECT_FALSE(back.mSecondFlag);
    ASSERT_EQ(back.mAttributes.size(), 2u);
    const y3d::Material::Attribute* attribute = back.getAttribute("diffuse");
    // Stops the test here if the lookup gave null, since the lines below dereference the pointer.
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->mValue, y3d::Color4f(1, 0.5f, 0.25f, 1));
    ASSERT_EQ(attribute->mTextures.size(), 2u);
    EXPECT_EQ(attribute->mTextures[0]->mImage, "stone");
    EXPECT_EQ(attribute->mTextures[0]->mFlags, 0xFF);
    EXPECT_EQ(attribute->mTextures[1]->mName, "detail");
    EXPECT_EQ(back.getAttribute("hardness")->mValue.r, 50);
    EXPECT_EQ(back.getAttribute("specular"), nullptr);
    // Texture flags keep only their low byte, which both write alike.
    EXPECT_EQ(writeObject(back), writeObject(material));
}

TEST(Material, AttributeWithoutValueIsTransparentBlack) {
    y3d::Material::Attribute attribute;
    const std::string out = captureStdout([&] {
        loadObject(attribute, [](WriteBuffer& w) {
            chunk(w, 0x6100, [](WriteBuffer& b) {
                name(b, "ambient");
                // The texture sits directly in the attribute, and no value item is given, so the
                // colour has to come from the default of four zeros.
                chunk(b, 0x7000, [](WriteBuffer& c) {
                    name(c, "t");
                    // An unknown item inside a texture is reported and skipped, and the image name
                    // after it is still read.
                    chunk(c, 0x5550, [](WriteBuffer& d) { d.write(1u); });
                    name(c, "img", 0xF030);
                });
            });
        });
    });
    EXPECT_EQ(out, "Unknown chunk with ID=0x5550\n");
    EXPECT_EQ(attribute.mName, "ambient");
    EXPECT_EQ(attribute.mValue, y3d::Color4f(0, 0, 0, 0));
    ASSERT_EQ(attribute.mTextures.size(), 1u);
    EXPECT_EQ(attribute.mTextures[0]->mImage, "img");
    EXPECT_EQ(attribute.mTextures[0]->mFlags, 0);
}

TEST(Image, NamesAppendAndRoundTrip) {
    y3d::Image image;
    loadObject(image, [](WriteBuffer& w) {
        chunk(w, 0x4000, [](WriteBuffer& b) {
            // Name items of an image add to each other: "st" and "one" become "stone". A writer
            // must therefore emit the name once.
            name(b, "st");
            name(b, "one");
            name(b, "stone.png", 0xF020);
        });
    });
    EXPECT_EQ(image.mName, "stone");
    EXPECT_EQ(image.mFilename, "stone.png");
    y3d::Image back;
    loadObject(back, [&](WriteBuffer& w) { image.writeChunk(w); });
    EXPECT_EQ(back.mName, "stone");
    EXPECT_EQ(back.mFilename, "stone.png");
    image.clear();
    EXPECT_TRUE(image.mName.empty() && image.mFilename.empty());
}
