/*
 * Checks how ReadBuffer walks nested chunks, on byte images built in memory, both well formed and
 * damaged. The tests open a chunk, read values or child chunks inside it and close it, comparing
 * depth, length and read position along the way. The rules they pin down are that a chunk never
 * reaches past its parent or the buffer, that a failed read changes nothing, and that closing
 * moves to the chunk's end however much was read. Later tests walk a hostile nesting and random
 * bytes, and the last one reads back what WriteBuffer produced.
 */
#include "cl_readbuffer.h"
#include "cl_writebuffer.h"

#include "chunk_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using ChunkLib::ReadBuffer;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Flags default to 1, under which typed chunks such as 0x2011 carry no length field; tests of the
// other layout pass 0.
ReadBuffer reader(const Bytes& bytes, unsigned flags = 1) {
    return ReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()), flags);
}

// Six bytes, a four-character tag and two version bytes, so the first chunk in these tests starts
// at offset 6.
Bytes header() {
    return {'A', 'B', 'C', 'D', 0, 4};
}

} // namespace

// Five bytes are one short of a header: the format reads "void", the versions 0, and the position
// stays at 0. Six bytes are a whole header with no chunks behind it, and a null pointer with size
// 0 must behave like the short buffer.
TEST(ReadBuffer, Header) {
    const Bytes five = {'Y', '3', 'D', 'F', 0};
    ReadBuffer shortBuffer = reader(five);
    EXPECT_EQ(shortBuffer.getFormat(), "void");
    EXPECT_EQ(shortBuffer.getMajorVersion(), 0);
    EXPECT_EQ(shortBuffer.getMinorVersion(), 0);
    EXPECT_EQ(shortBuffer.getOffset(), 0u);

    const Bytes six = {'Y', '3', 'D', 'F', 2, 9};
    ReadBuffer exact = reader(six);
    EXPECT_EQ(exact.getFormat(), "Y3DF");
    EXPECT_EQ(exact.getMajorVersion(), 2);
    EXPECT_EQ(exact.getMinorVersion(), 9);
    EXPECT_EQ(exact.openChunk(), 0);

    ReadBuffer empty(nullptr, 0, 1);
    EXPECT_EQ(empty.getFormat(), "void");
    EXPECT_EQ(empty.openChunk(), 0);
}

// The lengths nest: 0x2000 holds 6 + 3 bytes for the name chunk and 2 + 1 for the typed one, which
// makes 12, and 0x1000 holds 6 + 12 = 18. Both end at offset 30, so after the last child each
// level reports 0 until it is closed.
TEST(ReadBuffer, WorkedExampleReadsBackInOrder) {
    const Bytes bytes = workedExample();
    ReadBuffer buffer = reader(bytes);
    EXPECT_EQ(buffer.getFormat(), "ABCD");
    EXPECT_EQ(buffer.getMajorVersion(), 0);
    EXPECT_EQ(buffer.getMinorVersion(), 4);

    ASSERT_EQ(buffer.openChunk(), 0x1000);
    EXPECT_EQ(buffer.getLength(), 18u);
    ASSERT_EQ(buffer.openChunk(), 0x2000);
    EXPECT_EQ(buffer.getLength(), 12u);
    ASSERT_EQ(buffer.openChunk(), 0xF010);
    EXPECT_EQ(buffer.getLength(), 3u);
    char c = 0;
    EXPECT_TRUE(buffer.read(c));
    EXPECT_EQ(c, 'a');
    buffer.closeChunk(); // skips "b" and the NUL
    ASSERT_EQ(buffer.openChunk(), 0x2011);
    EXPECT_EQ(buffer.getLength(), 1u);
    unsigned char flag = 0;
    EXPECT_TRUE(buffer.read(flag));
    EXPECT_EQ(flag, 1);
    // The chunk's single byte is used up, so this read must fail.
    EXPECT_FALSE(buffer.read(flag));
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0); // inside 0x2000
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0); // inside 0x1000
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0); // top level
    EXPECT_EQ(buffer.getDepth(), 0u);
    EXPECT_EQ(buffer.getOffset(), 30u);
}

// With flags 0 the four bytes after 0x2011 are its length. A reader that took them for payload
// would return 1, the low length byte, instead of 5.
TEST(ReadBuffer, TypedChunksHaveALengthFieldWithoutFlagBitZero) {
    Bytes bytes = header();
    appendChunkHeader(bytes, 0x2011, 1);
    bytes.push_back(5);
    ReadBuffer buffer = reader(bytes, 0);
    ASSERT_EQ(buffer.openChunk(), 0x2011);
    EXPECT_EQ(buffer.getLength(), 1u);
    unsigned char value = 0;
    EXPECT_TRUE(buffer.read(value));
    EXPECT_EQ(value, 5);
}

struct TruncatedCase {
    const char* name;
    Bytes after;          // bytes after the header
    std::uint16_t id;     // what openChunk returns
    std::uint32_t offset; // read position afterwards
    size_t depth;
    std::uint32_t length; // getLength afterwards
};

// Offsets count from the start of the buffer, so 6 means nothing was consumed and 8 means just the
// identifier was. An incomplete length field is not consumed: three length bytes leave the
// position at 8. In the overlong case the payload starts at 6 + 2 + 4 = 12 and the claimed length
// shrinks to the 3 bytes left. 0xF004 has no length field under flags 1, so it opens at 8 with the
// 2 bytes that remain.
TEST(ReadBuffer, TruncatedChunkHeaders) {
    const TruncatedCase cases[] = {
        {"one byte of an identifier", {0x00}, 0, 6, 0, 0},
        {"identifier, no length", {0x00, 0x10}, 0, 8, 0, 0},
        {"identifier, three length bytes", {0x00, 0x10, 1, 0, 0}, 0, 8, 0, 0},
        {"length past the buffer's end", {0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0x1000, 12, 1, 3},
        {"typed chunk cut short", {0x04, 0xF0, 1, 2}, 0xF004, 8, 1, 2},
        {"identifier 0", {0x00, 0x00, 4, 0, 0, 0, 1, 2, 3, 4}, 0, 6, 0, 0},
    };
    for (const TruncatedCase& c : cases) {
        Bytes bytes = header();
        bytes.insert(bytes.end(), c.after.begin(), c.after.end());
        ReadBuffer buffer = reader(bytes);
        EXPECT_EQ(buffer.openChunk(), c.id) << c.name;
        EXPECT_EQ(buffer.getOffset(), c.offset) << c.name;
        EXPECT_EQ(buffer.getDepth(), c.depth) << c.name;
        EXPECT_EQ(buffer.getLength(), c.length) << c.name;
    }
}

// The chunk claims 1000 bytes but six follow its header, so its length is 6. After one four-byte
// read two bytes are left: another four-byte read fails and leaves word at 1, yet a two-byte read
// still fits and gives 0x0809 from the bytes 9, 8.
TEST(ReadBuffer, OverlongChunkReadsToTheBufferEndAndClosesThere) {
    Bytes bytes = header();
    appendChunkHeader(bytes, 0x1000, 1000);
    bytes.insert(bytes.end(), {1, 0, 0, 0, 9, 8});
    ReadBuffer buffer = reader(bytes);
    ASSERT_EQ(buffer.openChunk(), 0x1000);
    EXPECT_EQ(buffer.getLength(), 6u);
    unsigned int word = 0;
    EXPECT_TRUE(buffer.read(word));
    EXPECT_EQ(word, 1u);
    EXPECT_FALSE(buffer.read(word));
    EXPECT_EQ(word, 1u);
    unsigned short half = 0;
    EXPECT_TRUE(buffer.read(half));
    EXPECT_EQ(half, 0x0809);
    EXPECT_FALSE(buffer.read(half));
    buffer.closeChunk();
    EXPECT_EQ(buffer.getOffset(), bytes.size());
    EXPECT_EQ(buffer.openChunk(), 0);
}

// The payload is three bytes, so both four-byte reads must fail although a fourth byte exists in
// the buffer. The targets start at values the payload could not produce by accident, and the
// position stays at 6 + 6 = 12, which lets the three single-byte reads see the payload from its
// beginning.
TEST(ReadBuffer, ShortReadLeavesTargetAndPositionThenSmallerReadsGoOn) {
    Bytes bytes = header();
    appendChunkHeader(bytes, 0x1000, 3);
    bytes.insert(bytes.end(), {0x11, 0x22, 0x33, 0x44}); // the fourth byte is outside
    ReadBuffer buffer = reader(bytes);
    ASSERT_EQ(buffer.openChunk(), 0x1000);
    float f = 42.0f;
    int i = -7;
    EXPECT_FALSE(buffer.read(f));
    EXPECT_FALSE(buffer.read(i));
    EXPECT_EQ(f, 42.0f);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(buffer.getOffset(), 12u);
    unsigned char b[3] = {};
    for (unsigned char& x : b) {
        EXPECT_TRUE(buffer.read(x));
    }
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(b[2], 0x33);
    char c = 'z';
    EXPECT_FALSE(buffer.read(c));
    EXPECT_EQ(c, 'z');
}

// The bytes 00 00 80 3F make 0x3F800000, which is 1.0f; FE FF FF FF is -2 and FD FF is -3.
TEST(ReadBuffer, ValuesAreLittleEndianAndSigned) {
    Bytes bytes = header();
    bytes.insert(bytes.end(), {0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0x80});
    ReadBuffer buffer = reader(bytes);
    float f = 0;
    int i = 0;
    short s = 0;
    char c = 0;
    EXPECT_TRUE(buffer.read(f)); // values may also be read with no chunk open
    EXPECT_TRUE(buffer.read(i));
    EXPECT_TRUE(buffer.read(s));
    EXPECT_TRUE(buffer.read(c));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, -3);
    // Whether plain char is signed depends on the platform, so the value is compared as an
    // unsigned byte.
    EXPECT_EQ(static_cast<unsigned char>(c), 0x80);
}

TEST(ReadBuffer, IdentifierZeroEndsItsLevelAndTheLevelsAboveStayInStep) {
    // 0x1000 { 0x2000 { <id 0, length 2> xx } 0xF010 "q" } 0x4000 {}
    Bytes bytes = header();
    // The payload is the header of 0x2000 (6), its content (8), the header of 0xF010 (6) and its
    // text (2), 22 bytes in all.
    appendChunkHeader(bytes, 0x1000, 6 + 8 + 6 + 2);
    appendChunkHeader(bytes, 0x2000, 8);
    appendChunkHeader(bytes, 0x0000, 2);
    bytes.insert(bytes.end(), {'x', 'x'});
    appendChunkHeader(bytes, 0xF010, 2);
    bytes.insert(bytes.end(), {'q', 0});
    appendChunkHeader(bytes, 0x4000, 0);

    ReadBuffer buffer = reader(bytes);
    ASSERT_EQ(buffer.openChunk(), 0x1000);
    ASSERT_EQ(buffer.openChunk(), 0x2000);
    // The zero identifier must not count as an open chunk, so the depth stays at 2 and the next
    // close belongs to 0x2000. That close skips all 8 bytes of its content and lands on 0xF010.
    EXPECT_EQ(buffer.openChunk(), 0);
    EXPECT_EQ(buffer.getDepth(), 2u);
    buffer.closeChunk(); // closes 0x2000, not a phantom chunk 0
    EXPECT_EQ(buffer.openChunk(), 0xF010);
    char q = 0;
    EXPECT_TRUE(buffer.read(q));
    EXPECT_EQ(q, 'q');
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0);
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0x4000);
    EXPECT_EQ(buffer.getLength(), 0u);
}

// 0x1000 is 8 bytes long, of which the header of 0x2000 takes 6, so the claim of 100 bytes is cut
// to 2. Closing must use the cut length as well: 0x3000 starts at offset 20, and jumping by the
// claimed length would miss it.
TEST(ReadBuffer, ChildIsCutAtItsParentsEnd) {
    // 0x1000 (4 bytes) { 0x1001 typed, 1 byte } 0x2000 claims 100 bytes inside 0x1000's 6;
    // 0x3000 follows 0x1000 and must start exactly at 0x1000's end.
    Bytes bytes = header();
    appendChunkHeader(bytes, 0x1000, 6 + 2);
    appendChunkHeader(bytes, 0x2000, 100);
    bytes.insert(bytes.end(), {0x11, 0x22});
    appendChunkHeader(bytes, 0x3000, 1);
    bytes.push_back(0x33);

    ReadBuffer buffer = reader(bytes);
    ASSERT_EQ(buffer.openChunk(), 0x1000);
    ASSERT_EQ(buffer.openChunk(), 0x2000);
    EXPECT_EQ(buffer.getLength(), 2u);
    unsigned short inside = 0;
    EXPECT_TRUE(buffer.read(inside));
    EXPECT_EQ(inside, 0x2211);
    unsigned char more = 0;
    EXPECT_FALSE(buffer.read(more)); // the parent's sibling is out of reach
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0);
    buffer.closeChunk();
    ASSERT_EQ(buffer.openChunk(), 0x3000);
    EXPECT_TRUE(buffer.read(more));
    EXPECT_EQ(more, 0x33);
}

// A close before any open leaves the position at 6. Closing 0x1000 unread moves to 6 + 6 + 5 = 17,
// and the second close must not move on from there, or the header of 0x2000 would be lost.
TEST(ReadBuffer, CloseSkipsUnreadPayloadAndIsHarmlessWithNothingOpen) {
    Bytes bytes = header();
    appendChunkHeader(bytes, 0x1000, 5);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    appendChunkHeader(bytes, 0x2000, 0);
    ReadBuffer buffer = reader(bytes);
    buffer.closeChunk();
    EXPECT_EQ(buffer.getOffset(), 6u);
    ASSERT_EQ(buffer.openChunk(), 0x1000);
    buffer.closeChunk();
    buffer.closeChunk();
    EXPECT_EQ(buffer.getOffset(), 17u);
    EXPECT_EQ(buffer.openChunk(), 0x2000);
}

namespace {

// Walks every chunk at every level as a loader does and counts the chunks opened;
// gives up once more than `budget` were opened, so a reader that re-reads bytes
// fails the test instead of running for ever.
struct Walker {
    ReadBuffer& buffer;
    // The largest count still accepted; the loops stop at budget + 1, so the caller can tell an
    // overrun from an exact fit.
    size_t budget;
    size_t opened = 0;
    bool forwardOnly = true;

    // Recurses into every opened chunk before closing it. Once the budget is passed the loops at
    // all levels end, closing their chunks on the way out. A single close that fails to advance
    // clears forwardOnly for good.
    void walk() {
        while (opened <= budget) {
            const std::uint32_t before = buffer.getOffset();
            if (buffer.openChunk() == 0) {
                return;
            }
            ++opened;
            walk();
            buffer.closeChunk();
            forwardOnly = forwardOnly && buffer.getOffset() > before;
        }
    }
};

// Each step wraps the previous file in two chunks: an outer one just big enough
// for the inner header, and an inner one that claims the rest. Without cutting the
// inner chunk at its parent's end, the rest is read once inside and once again
// after the outer chunk, so every step doubles the work.
Bytes doublingFile(int steps) {
    Bytes body;
    for (int i = 0; i < steps; ++i) {
        // Each step puts two six-byte headers in front, so the file grows by 12 bytes a step while
        // the work of a reader that does not cut children would double.
        Bytes wrapped;
        appendChunkHeader(wrapped, 0x1000, 6);
        appendChunkHeader(wrapped, 0x2000, static_cast<std::uint32_t>(body.size()));
        wrapped.insert(wrapped.end(), body.begin(), body.end());
        body.swap(wrapped);
    }
    Bytes file = header();
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace

TEST(ReadBuffer, DoublingFileLoadsInLinearTime) {
    // 40 steps give 6 + 40 * 12 = 486 bytes. Reading each rest twice would open 2^41 - 2 chunks,
    // which is why the walk needs a budget; here that is 243.
    const Bytes bytes = doublingFile(40);
    ASSERT_LT(bytes.size(), 500u);
    ReadBuffer buffer = reader(bytes);
    // Every chunk opened consumes at least two bytes nobody read before.
    Walker walker{buffer, bytes.size() / 2};
    walker.walk();
    EXPECT_TRUE(walker.forwardOnly);
    EXPECT_LE(walker.opened, bytes.size() / 2);
    EXPECT_EQ(buffer.getOffset(), bytes.size());
    // Each wrapping step contributes its two chunks once.
    EXPECT_EQ(walker.opened, 80u);
}

// The generator has a fixed seed, so a failing round can be repeated. Opens, closes and reads come
// in random order, including closes with nothing open and reads at any depth, and rounds alternate
// between flags 0 and 1.
TEST(ReadBuffer, RandomBytesAreWalkedForwardOnlyWithinBounds) {
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes = header();
        const size_t size = random() % 200;
        for (size_t i = 0; i < size; ++i) {
            // Small numbers make plausible identifiers and lengths.
            const unsigned r = random();
            bytes.push_back(static_cast<std::uint8_t>((r & 3) == 0 ? r >> 8 : (r >> 8) % 24));
        }
        const unsigned flags = round & 1;
        ReadBuffer buffer = reader(bytes, flags);
        std::uint32_t last = buffer.getOffset();
        for (int step = 0; step < 400; ++step) {
            switch (random() % 4) {
            case 0:
                if (buffer.openChunk() != 0) {
                    EXPECT_LE(buffer.getOffset() + buffer.getLength(), bytes.size());
                }
                break;
            case 1:
                buffer.closeChunk();
                break;
            case 2: {
                float f;
                buffer.read(f);
                break;
            }
            default: {
                unsigned char c;
                buffer.read(c);
                break;
            }
            }
            // Equality is allowed because a failed read or a close with nothing open leaves the
            // position where it was.
            ASSERT_GE(buffer.getOffset(), last) << "round " << round;
            ASSERT_LE(buffer.getOffset(), bytes.size());
            last = buffer.getOffset();
        }
    }
}

// The lengths come from what was written: three floats make 12 bytes, "node" with its NUL makes 5,
// and five unsigned values make 20. The floats have exact binary forms, so they are compared for
// equality. The name chunk is closed unread to show that the reader still finds the next one.
TEST(ReadBuffer, WriteThenReadRoundTrip) {
    ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
    writer.openChunk(0x1000);
    writer.openChunk(0xF006);
    writer.write(1.5f);
    writer.write(-2.25f);
    writer.write(3.0f);
    writer.closeChunk();
    writer.openChunk(0xF010);
    writer.write(std::string("node"));
    writer.closeChunk();
    writer.openChunk(0xFF30);
    for (unsigned i = 0; i < 5; ++i) {
        writer.write(i * 1000u);
    }
    writer.closeChunk();
    writer.closeChunk();

    const std::vector<unsigned char>& data = writer.getData();
    ReadBuffer buffer(data.data(), static_cast<unsigned>(data.size()), 1);
    EXPECT_EQ(buffer.getFormat(), "Y3DF");
    ASSERT_EQ(buffer.openChunk(), 0x1000);
    ASSERT_EQ(buffer.openChunk(), 0xF006);
    EXPECT_EQ(buffer.getLength(), 12u);
    float v[3];
    for (float& x : v) {
        EXPECT_TRUE(buffer.read(x));
    }
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], -2.25f);
    EXPECT_EQ(v[2], 3.0f);
    buffer.closeChunk();
    ASSERT_EQ(buffer.openChunk(), 0xF010);
    EXPECT_EQ(buffer.getLength(), 5u);
    buffer.closeChunk();
    ASSERT_EQ(buffer.openChunk(), 0xFF30);
    ASSERT_EQ(buffer.getLength(), 20u);
    for (unsigned i = 0; i < 5; ++i) {
        unsigned value = 0;
        EXPECT_TRUE(buffer.read(value));
        EXPECT_EQ(value, i * 1000u);
    }
    buffer.closeChunk();
    EXPECT_EQ(buffer.openChunk(), 0);
    buffer.closeChunk();
    EXPECT_EQ(buffer.getOffset(), data.size());
}
