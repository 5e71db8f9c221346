/*
 * Checks how a submesh's separate lists are sized up and packed into raw vertex and index buffers.
 * A format mask picks the streams and so fixes the bytes per vertex; the size function multiplies
 * that by the number of positions, or of remap entries when a remap is given. The caller allocates
 * that many bytes, and the compile functions write into them at a byte offset. Most buffers are
 * filled with 0xCD beforehand to show which bytes were touched. Bad file data must throw with the
 * buffer unchanged, while bad arguments from the caller must end the process.
 */
#include "y3d_exception.h"
#include "y3d_submesh.h"
#include "ytd_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using MathBase::Vector3f;
using ytd::Utils;

namespace {

// Three vertices with every laid-out stream distinct per vertex and component.
void fillTriangle(y3d::Submesh& sub) {
    sub.setPositions({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    sub.setNormals({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}});
    // The third texture component is 99 in all three vertices; it has no place in a vertex buffer,
    // so a 99 in the output marks a wrong copy.
    sub.addUVW({{10, 11, 99}, {12, 13, 99}, {14, 15, 99}});
    sub.setIndices({0, 1, 2});
}

std::vector<float> asFloats(const std::vector<unsigned char>& bytes) {
    std::vector<float> floats(bytes.size() / sizeof(float));
    // Copies instead of casting, since a byte vector is not an array of floats; leftover bytes
    // beyond a whole float are dropped.
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

std::vector<unsigned char> compile(const y3d::Submesh& sub, unsigned int mask,
                                   const Utils::IndexList* remap) {
    // The size must come from the same mask and remap as the compile call, or the write would not
    // fit the buffer.
    std::vector<unsigned char> bytes(Utils::getVertexBufferSize(&sub, mask, remap), 0xCD);
    Utils::compileVertexBuffer(bytes.data(), &sub, mask, remap, 0);
    return bytes;
}

} // namespace

TEST(UtilsFormat, MaskHasTheStreamsThatHoldData) {
    y3d::Submesh full;
    fillTriangle(full);
    // Positions are bit 0x01, normals 0x02 and the first texture channel 0x04.
    EXPECT_EQ(Utils::getFormat(&full), 0x07u);

    y3d::Submesh emptyChannel;
    emptyChannel.setPositions({{0, 0, 0}});
    emptyChannel.setNormals({{0, 0, 1}});
    emptyChannel.addUVW(std::vector<Vector3f>());
    // A channel that exists but is empty sets no bit.
    EXPECT_EQ(Utils::getFormat(&emptyChannel), 0x03u);

    y3d::Submesh secondEmpty;
    secondEmpty.addUVW({{0, 0, 0}});
    secondEmpty.addUVW(std::vector<Vector3f>());
    EXPECT_EQ(Utils::getFormat(&secondEmpty), 0x04u);

    y3d::Submesh colours;
    colours.setPositions({{0, 0, 0}});
    colours.addColors({{1, 0, 0, 1}});
    colours.addColors({{0, 1, 0, 1}});
    colours.addUVW({{0, 0, 0}});
    colours.addUVW({{1, 1, 0}});
    // 0x01 for positions, 0x04 and 0x08 for two texture channels, 0x10 and 0x20 for two colour
    // lists; without normals 0x02 stays clear.
    EXPECT_EQ(Utils::getFormat(&colours), 0x3Du);

    y3d::Submesh nothing;
    nothing.setPositions(std::vector<Vector3f>());
    EXPECT_EQ(Utils::getFormat(&nothing), 0x00u);
}

TEST(UtilsFormat, SizesFollowTheBitTable) {
    struct Case {
        unsigned int mask;
        int size;
    };
    // The size is the sum over the set bits, for instance 0x13: 12 for positions, 12 for normals
    // and 16 for a colour make 40.
    const Case kCases[] = {{0x00, 0},  {0x01, 12}, {0x03, 24}, {0x05, 20}, {0x07, 32}, {0x08, 8},
                           {0x10, 16}, {0x13, 40}, {0x40, 12}, {0x80, 12}, {0xFF, 96}};
    for (const Case& c : kCases) {
        EXPECT_EQ(Utils::getFormatSize(c.mask), c.size) << std::hex << c.mask;
    }
}

TEST(UtilsVertexBuffer, SizeCountsPositionsOrRemapEntries) {
    y3d::Submesh sub;
    fillTriangle(sub);
    // 3 vertices of 32 bytes; the remap below gives 5 entries of 20 bytes, repeats included.
    EXPECT_EQ(Utils::getVertexBufferSize(&sub, 0x07, nullptr), 96u);
    Utils::IndexList remap;
    for (y3d::uint32 v : {2, 0, 2, 1, 1})
        remap.push_back(v);
    EXPECT_EQ(Utils::getVertexBufferSize(&sub, 0x05, &remap), 100u);

    y3d::Submesh bare;
    EXPECT_EQ(Utils::getVertexBufferSize(&bare, 0x07, nullptr), 0u);
}

TEST(UtilsVertexBuffer, SizeIsComputedWithoutIntOverflow) {
    // 2^25 vertices of 96 bytes is 3 GiB: past any int.
    Utils::IndexList remap(size_t(1) << 25);
    y3d::Submesh sub;
    // The product is 3221225472. The submesh is empty because the count comes from the remap,
    // whose entries are not checked against the positions here.
    EXPECT_EQ(Utils::getVertexBufferSize(&sub, 0xFF, &remap), (size_t(1) << 25) * 96);
}

TEST(UtilsVertexBuffer, InterleavesUvNormalPositionPerVertex) {
    y3d::Submesh sub;
    fillTriangle(sub);
    // One vertex is 8 floats in the reverse order of the mask bits: u and v, normal, position.
    // Vertex 0 gives 10, 11, then 0.1, 0.2, 0.3, then 1, 2, 3.
    EXPECT_EQ(asFloats(compile(sub, 0x07, nullptr)),
              std::vector<float>({10,   11, 0.1f, 0.2f, 0.3f, 1,  2,    3,    12,   13, 0.4f, 0.5f,
                                  0.6f, 4,  5,    6,    14,   15, 0.7f, 0.8f, 0.9f, 7,  8,    9}));
    EXPECT_EQ(asFloats(compile(sub, 0x05, nullptr)),
              std::vector<float>({10, 11, 1, 2, 3, 12, 13, 4, 5, 6, 14, 15, 7, 8, 9}));
    EXPECT_EQ(asFloats(compile(sub, 0x03, nullptr)),
              std::vector<float>(
                  {0.1f, 0.2f, 0.3f, 1, 2, 3, 0.4f, 0.5f, 0.6f, 4, 5, 6, 0.7f, 0.8f, 0.9f, 7, 8, 9}));
    EXPECT_EQ(asFloats(compile(sub, 0x01, nullptr)), std::vector<float>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(UtilsVertexBuffer, RemapDeindexesAndByteOffsetShiftsTheWrite) {
    y3d::Submesh sub;
    fillTriangle(sub);
    Utils::IndexList remap;
    for (y3d::uint32 v : {2, 0, 2})
        remap.push_back(v);
    // Output vertex i is source vertex remap[i], so vertex 2 is written twice.
    EXPECT_EQ(asFloats(compile(sub, 0x01, &remap)), std::vector<float>({7, 8, 9, 1, 2, 3, 7, 8, 9}));

    // An odd offset: the writer must not rely on float alignment.
    std::vector<unsigned char> bytes(3 + Utils::getVertexBufferSize(&sub, 0x05, &remap) + 2, 0xCD);
    // The buffer is three guard bytes, 3 * 20 bytes of vertices and two guard bytes.
    Utils::compileVertexBuffer(bytes.data(), &sub, 0x05, &remap, 3);
    EXPECT_EQ(bytes[0], 0xCD);
    EXPECT_EQ(bytes[2], 0xCD);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xCD);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xCD);
    float first[5];
    std::memcpy(first, bytes.data() + 3, sizeof first);
    EXPECT_EQ(std::vector<float>(first, first + 5), std::vector<float>({14, 15, 7, 8, 9}));
}

TEST(UtilsVertexBuffer, RefusesMasksItCannotLayOut) {
    y3d::Submesh sub;
    fillTriangle(sub);
    sub.addUVW({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    sub.addColors({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    // Each of these masks has a bit above 0x04. Their sizes can be computed, but the vertex layout
    // covers the three lowest bits.
    for (unsigned int mask : {0x08u, 0x13u, 0x40u, 0x80u, 0xFFu}) {
        std::vector<unsigned char> bytes(Utils::getVertexBufferSize(&sub, mask, nullptr), 0xCD);
        EXPECT_THROW(Utils::compileVertexBuffer(bytes.data(), &sub, mask, nullptr, 0), y3d::Exception)
            << std::hex << mask;
        EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 0xCD)) << std::hex << mask;
    }
}

TEST(UtilsVertexBuffer, FileDataOutOfRangeThrowsBeforeWriting) {
    struct Case {
        const char* what;
        unsigned int mask;
        std::vector<y3d::uint32> remap; // empty: no remap
        int normals;                    // -1: no list
        int uvs;                        // -1: no channel
    };
    // Stream lengths are compared with the position count, not with the vertices in use: the remap
    // {0} needs one normal, yet 2 normals for 3 positions are refused.
    const Case kCases[] = {
        {"remap past the positions", 0x01, {0, 3, 1}, 3, 3},
        {"short normals", 0x03, {}, 2, 3},
        {"missing normals", 0x03, {}, -1, 3},
        {"short normals under a remap", 0x02, {0}, 2, 3},
        {"short texture channel", 0x05, {}, 3, 2},
        {"missing texture channel", 0x04, {1}, 3, -1},
    };
    for (const Case& c : kCases) {
        y3d::Submesh sub;
        sub.setPositions({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        if (c.normals >= 0)
            sub.setNormals(std::vector<Vector3f>(c.normals));
        if (c.uvs >= 0)
            sub.addUVW(std::vector<Vector3f>(c.uvs));
        Utils::IndexList remap;
        for (y3d::uint32 v : c.remap)
            remap.push_back(v);
        // An empty remap in the table must become a null pointer; passed as a list it would ask
        // for zero vertices.
        const Utils::IndexList* r = c.remap.empty() ? nullptr : &remap;
        std::vector<unsigned char> bytes(Utils::getVertexBufferSize(&sub, c.mask, r), 0xCD);
        EXPECT_THROW(Utils::compileVertexBuffer(bytes.data(), &sub, c.mask, r, 0), y3d::Exception) << c.what;
        EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 0xCD)) << c.what;
    }

    // A remap on a submesh without positions names no vertex at all.
    y3d::Submesh bare;
    Utils::IndexList one;
    one.push_back(0);
    std::vector<unsigned char> bytes(Utils::getVertexBufferSize(&bare, 0x01, &one));
    EXPECT_THROW(Utils::compileVertexBuffer(bytes.data(), &bare, 0x01, &one, 0), y3d::Exception);
}

TEST(UtilsVertexBuffer, LongerStreamsAndEmptySubmeshesAreFine) {
    y3d::Submesh sub;
    sub.setPositions({{1, 2, 3}});
    sub.setNormals({{0, 0, 1}, {9, 9, 9}});
    // The position count decides: the second normal has no position and is left out.
    EXPECT_EQ(asFloats(compile(sub, 0x03, nullptr)), std::vector<float>({0, 0, 1, 1, 2, 3}));

    // Nothing to write: the empty buffer may have no address.
    y3d::Submesh bare;
    EXPECT_NO_THROW(Utils::compileVertexBuffer(nullptr, &bare, 0x07, nullptr, 0));
    EXPECT_NO_THROW(Utils::compileVertexBuffer(nullptr, &sub, 0x00, nullptr, 0));
}

TEST(UtilsIndexBuffer, SizeFollowsTheWidth) {
    y3d::Submesh sub;
    sub.setIndices({0, 1, 2, 2, 1, 3});
    EXPECT_EQ(Utils::getIndexBufferSize(&sub, 8), 6u);
    EXPECT_EQ(Utils::getIndexBufferSize(&sub, 16), 12u);
    EXPECT_EQ(Utils::getIndexBufferSize(&sub, 32), 24u);
    y3d::Submesh bare;
    EXPECT_EQ(Utils::getIndexBufferSize(&bare, 32), 0u);
}

TEST(UtilsIndexBuffer, WritesLittleEndianWithOffsetKeepingTheLowBits) {
    struct Case {
        int bits;
        int offset;
        std::vector<y3d::uint32> indices;
        std::vector<unsigned char> bytes;
    };
    // The offset is added and the low bits of the sum are kept: 300 is 0x12C and leaves 0x2C = 44
    // in a byte, and 0x10203 + 0x100 = 0x10303 is stored as 03 03 01 00.
    const Case kCases[] = {
        {16, 4, {0, 1, 2}, {0x04, 0, 0x05, 0, 0x06, 0}},
        {8, 0, {300}, {44}},
        {8, 2, {1, 0}, {3, 2}},
        {16, 0, {0x12345}, {0x45, 0x23}},
        {32, 0x100, {0x10203, 7}, {0x03, 0x03, 0x01, 0x00, 0x07, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : kCases) {
        y3d::Submesh sub;
        // Enough positions to make 0x12345, the largest index in the table, the last valid one.
        sub.setPositions(std::vector<Vector3f>(0x12346));
        sub.setIndices(std::vector<y3d::Index>(c.indices.begin(), c.indices.end()));
        const size_t size = Utils::getIndexBufferSize(&sub, c.bits);
        std::vector<unsigned char> bytes(2 + size + 1, 0xCD);
        Utils::compileIndexBuffer(bytes.data(), &sub, c.bits, c.offset, 2);
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 2, bytes.end() - 1), c.bytes) << c.bits;
        EXPECT_EQ(bytes[0], 0xCD);
        EXPECT_EQ(bytes[1], 0xCD);
        EXPECT_EQ(bytes.back(), 0xCD);
    }
}

TEST(UtilsIndexBuffer, IndexPastThePositionsThrowsAndNoListWritesNothing) {
    y3d::Submesh sub;
    sub.setPositions(std::vector<Vector3f>(3));
    sub.setIndices({0, 1, 3});
    std::vector<unsigned char> bytes(Utils::getIndexBufferSize(&sub, 16), 0xCD);
    // Index 3 comes last in the list, yet 0 and 1 before it must not be written either.
    EXPECT_THROW(Utils::compileIndexBuffer(bytes.data(), &sub, 16, 0, 0), y3d::Exception);
    EXPECT_EQ(bytes, std::vector<unsigned char>(6, 0xCD));

    y3d::Submesh noIndices;
    noIndices.setPositions(std::vector<Vector3f>(3));
    unsigned char guard = 0xCD;
    Utils::compileIndexBuffer(&guard, &noIndices, 32, 0, 0);
    EXPECT_EQ(guard, 0xCD);
}

TEST(UtilsIndexBufferDeathTest, WidthAndArgumentsAreProgrammingErrors) {
    y3d::Submesh sub;
    sub.setPositions(std::vector<Vector3f>(3));
    sub.setIndices({0, 1, 2});
    unsigned char bytes[12];
    // The pattern is a regular expression searched in the dying process's error output, so the
    // bars are escaped and the wording of the checks must stay as it is.
    EXPECT_DEATH(Utils::compileIndexBuffer(bytes, &sub, 24, 0, 0), "bitsPerIndex==8 \\|\\| bitsPerIndex==16");
    EXPECT_DEATH(Utils::compileIndexBuffer(bytes, &sub, 16, -1, 0), "offset>=0");
    EXPECT_DEATH(Utils::compileIndexBuffer(nullptr, &sub, 16, 0, 0), "dest");
    EXPECT_DEATH(Utils::compileIndexBuffer(bytes, nullptr, 16, 0, 0), "submesh");
}

TEST(UtilsFormat, SetFormatChangesNoList) {
    y3d::Submesh sub;
    fillTriangle(sub);
    // Kept to notice a list that is replaced by an equal one, which comparing the contents would
    // miss.
    const y3d::UVWList* positions = sub.mPositions;
    const std::vector<Vector3f> before = sub.mPositions->mList;
    for (unsigned int mask : {0x00u, 0x01u, 0x07u, 0xFFu})
        Utils::setFormat(&sub, mask);
    EXPECT_EQ(sub.mPositions, positions);
    EXPECT_EQ(sub.mPositions->mList, before);
    EXPECT_EQ(Utils::getFormat(&sub), 0x07u);
    EXPECT_EQ(sub.mIndices->size(), 3u);
}
