/*
 * Checks how single values and lists pass between memory and the binary chunk format, both ways.
 * The read tests build a small file image by hand, open its chunk through a wrapper that owns the
 * bytes, and load from it; the write tests compare a write buffer's bytes or read them back.
 * Loading moves one read position forward, so loads must come in the order of the data. Payloads
 * that are short, odd or overlong pin down what happens when the data ends early.
 */
#include "y3d_exception.h"
#include "y3d_typedef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

// A scene-file buffer (flags 1) holding the chunk `id` with `payload`.
Bytes chunk(std::uint16_t id, const Bytes& payload) {
    // The id goes after the six header bytes, low byte first: 0xFF30 is stored as 0x30, 0xFF.
    Bytes bytes = {
        'Y', '3', 'D', 'F', 0, 4, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
    // Where getSize gives 0, a 32-bit payload length precedes the payload, low byte first: 13
    // bytes give 13, 0, 0, 0. Other ids get no length field.
    if (ChunkLib::BDT().getSize(id) == 0) {
        const std::uint32_t n = static_cast<std::uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        }
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

Bytes floats(std::initializer_list<float> values) {
    Bytes bytes;
    for (float f : values) {
        std::uint8_t raw[4];
        std::memcpy(raw, &f, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

// Keeps its own copy of the bytes, which the reader walks, with the chunk open.
struct Open {
    explicit Open(const Bytes& bytes)
        : mBytes(bytes), mBuffer(mBytes.data(), static_cast<unsigned>(mBytes.size()), 1) {
        mID = mBuffer.openChunk();
    }
    // Must stay declared before mBuffer: members are initialised in declaration order, and the
    // reader is built from this vector's data pointer.
    Bytes mBytes;
    ChunkLib::ReadBuffer mBuffer;
    std::uint16_t mID;
};

// Drops the six header bytes. The iterators come from two calls, so getData must hand out the same
// vector both times.
Bytes written(const ChunkLib::WriteBuffer& buffer) {
    return Bytes(buffer.getData().begin() + 6, buffer.getData().end());
}

} // namespace

TEST(Values, FixedSizeComponentsThatRunShortKeepTheirValue) {
    Bytes payload = floats({1.0f, 2.0f, 3.0f});
    // Eight of the twelve bytes remain, enough for x and y but not for z.
    payload.resize(8);
    Open open(chunk(0xFF00, payload));
    MathBase::Vector3f v(7.0f, 8.0f, 9.0f);
    y3d::loadValue(open.mBuffer, &v);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 9.0f);

    // A typed quaternion chunk cut after w: x, y, z keep theirs.
    Bytes cut = chunk(0xF007, floats({0.5f}));
    Open quat(cut);
    MathBase::Quatf q(9.0f, 9.0f, 9.0f, 9.0f);
    y3d::loadValue(quat.mBuffer, &q);
    EXPECT_EQ(q.w, 0.5f);
    EXPECT_EQ(q.x, 9.0f);
    EXPECT_EQ(q.z, 9.0f);
}

TEST(Values, ComponentsInFileOrder) {
    // Thirteen floats are used up exactly: 1 for f, 2 for v2, 4 for c, 4 for q, then a vertex
    // number and a weight.
    Open open(chunk(0xFF00, floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})));
    float f = 0;
    MathBase::Vector2f v2;
    y3d::Color4f c;
    MathBase::Quatf q;
    y3d::BoneGroupWeight w;
    y3d::loadValue(open.mBuffer, &f);
    y3d::loadValue(open.mBuffer, &v2);
    y3d::loadValue(open.mBuffer, &c);
    y3d::loadValue(open.mBuffer, &q);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(v2.x, 2.0f);
    EXPECT_EQ(v2.y, 3.0f);
    EXPECT_EQ(c, y3d::Color4f(4, 5, 6, 7));
    EXPECT_EQ(q, MathBase::Quatf(8, 9, 10, 11));
    y3d::loadValue(open.mBuffer, &w);
    EXPECT_EQ(w.mWeight, 13.0f);
    // The vertex number is an integer read from the bytes of the float 12, so it must equal that
    // float's bit pattern, not 12.
    std::uint32_t bits;
    const float twelve = 12.0f;
    std::memcpy(&bits, &twelve, 4);
    EXPECT_EQ(w.mVertex, bits);
}

struct StringCase {
    const char* name;
    Bytes payload;
    std::string expected;
};

TEST(Values, Strings) {
    const StringCase cases[] = {
        {"only a NUL", {0}, ""},
        {"no NUL", {'a', 'b'}, "ab"},
        {"stops at the NUL", {'a', 'b', 0, 'c', 'd'}, "ab"},
        {"empty chunk", {}, ""},
    };
    for (const StringCase& c : cases) {
        Open open(chunk(0xF010, c.payload));
        std::string name;
        y3d::loadValue(open.mBuffer, &name);
        EXPECT_EQ(name, c.expected) << c.name;
    }
    // Reading goes on after the NUL, and appends to what the string holds.
    Open open(chunk(0xF010, {'a', 'b', 0, 'c', 'd'}));
    std::string name = ">";
    // The first load appends ab and steps over the NUL, the second takes cd up to the end of the
    // chunk.
    y3d::loadValue(open.mBuffer, &name);
    y3d::loadValue(open.mBuffer, &name);
    EXPECT_EQ(name, ">abcd");
}

TEST(Values, WrittenInFileOrderAndReadBack) {
    ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
    y3d::writeValue(writer, MathBase::Quatf(1, 0, 0, 0));
    EXPECT_EQ(written(writer), floats({1, 0, 0, 0}));

    ChunkLib::WriteBuffer all("Y3DF", 0, 4, 1);
    y3d::writeValue(all, 2.5f);
    y3d::writeValue(all, MathBase::Vector2f(1, 2));
    y3d::writeValue(all, MathBase::Vector3f(3, 4, 5));
    // Four different bytes, so a mix-up in byte order would show.
    y3d::writeValue(all, y3d::Index(0x01020304u));
    y3d::writeValue(all, y3d::Color4f(6, 7, 8, 9));
    y3d::writeValue(all, y3d::BoneGroupWeight(77u, 0.25f));
    y3d::writeValue(all, std::string("ab"));
    const std::vector<unsigned char>& data = all.getData();
    ChunkLib::ReadBuffer reader(data.data(), static_cast<unsigned>(data.size()), 1);
    float f = 0;
    MathBase::Vector2f v2;
    MathBase::Vector3f v3;
    y3d::Index index;
    y3d::Color4f color;
    y3d::BoneGroupWeight weight;
    std::string text;
    // No chunk is opened: the values follow the header directly, and the loads repeat the order of
    // the writes.
    y3d::loadValue(reader, &f);
    y3d::loadValue(reader, &v2);
    y3d::loadValue(reader, &v3);
    y3d::loadValue(reader, &index);
    y3d::loadValue(reader, &color);
    y3d::loadValue(reader, &weight);
    y3d::loadValue(reader, &text);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(v2.y, 2.0f);
    EXPECT_EQ(v3, MathBase::Vector3f(3, 4, 5));
    EXPECT_EQ(index.mIndex, 0x01020304u);
    EXPECT_EQ(color, y3d::Color4f(6, 7, 8, 9));
    EXPECT_EQ(weight, y3d::BoneGroupWeight(77u, 0.25f));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(reader.getOffset(), data.size());
}

TEST(StructList, ElementCountIsTheWholeElementsInThePayload) {
    Open positions(chunk(0xFF00, Bytes(13, 0)));
    y3d::UVWList list;
    list.loadChunk(positions.mBuffer);
    EXPECT_EQ(list.size(), 1u);

    // Fifteen bytes hold no whole 16-byte colour. The element pushed beforehand must go too, since
    // loading replaces the old content.
    Open colours(chunk(0xFF20, Bytes(15, 1)));
    y3d::StructList<y3d::Color4f> colourList;
    colourList.push_back(y3d::Color4f(1, 1, 1, 1));
    colourList.loadChunk(colours.mBuffer);
    EXPECT_TRUE(colourList.empty());

    Bytes indices = {1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9};
    Open indexChunk(chunk(0xFF30, indices));
    y3d::StructList<y3d::Index> indexList;
    indexList.loadChunk(indexChunk.mBuffer);
    ASSERT_EQ(indexList.size(), 3u);
    EXPECT_EQ(indexList[0].mIndex, 1u);
    EXPECT_EQ(indexList[2].mIndex, 0xFFFFFFFFu);
    indexChunk.mBuffer.closeChunk(); // the odd byte is skipped
    // Header 6, chunk id and length 2 + 4, payload 13: closing moves to offset 25 although the
    // list used 12 payload bytes.
    EXPECT_EQ(indexChunk.mBuffer.getOffset(), 6u + 6u + 13u);
}

TEST(StructList, OverlongLengthCannotAllocateMoreThanTheBufferHolds) {
    // The length claims 0xFFFFFFFF bytes but 6 are left, so the list gets 6 / 4 = 1 index and the
    // last two bytes are ignored.
    Bytes bytes = {'Y', '3', 'D', 'F', 0, 4, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0};
    ChunkLib::ReadBuffer reader(bytes.data(), static_cast<unsigned>(bytes.size()), 1);
    ASSERT_EQ(reader.openChunk(), 0xFF30);
    y3d::StructList<y3d::Index> list;
    list.loadChunk(reader);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mIndex, 1u);
}

TEST(StructList, WriteChunkRoundTripAndEmptyListLeavesNothing) {
    ChunkLib::WriteBuffer empty("Y3DF", 0, 4, 1);
    y3d::UVWList none;
    none.writeChunk(empty, 0xFF00);
    // Just the file header: an empty list writes neither id nor length.
    EXPECT_EQ(empty.getData().size(), 6u);

    y3d::StructList<y3d::BoneGroupWeight> weights;
    weights.push_back(y3d::BoneGroupWeight(3u, 0.5f));
    weights.push_back(y3d::BoneGroupWeight(9u, -1.0f));
    ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
    weights.writeChunk(writer, 0x2310);
    const std::vector<unsigned char>& data = writer.getData();
    ASSERT_EQ(data.size(), 6u + 6u + 16u);
    ChunkLib::ReadBuffer reader(data.data(), static_cast<unsigned>(data.size()), 1);
    ASSERT_EQ(reader.openChunk(), 0x2310);
    y3d::StructList<y3d::BoneGroupWeight> back;
    back.loadChunk(reader);
    EXPECT_EQ(back.mList, weights.mList);
}

TEST(Exception, FormatsAndCutsLongMessages) {
    const y3d::Exception e("Found 0x%X in %s", 0x2000u, "main");
    EXPECT_STREQ(e.what(), "Found 0x2000 in main");
    const std::string huge(5000, 'x');
    const y3d::Exception cut("%s", huge.c_str());
    // Of 5000 characters 2047 are kept, 2048 with the terminating NUL.
    EXPECT_EQ(std::strlen(cut.what()), 2047u);
}
