/*
 * Checks the bytes WriteBuffer builds in memory and how it saves them to disk. Chunks are opened,
 * filled and closed in nested order; a length is a placeholder while its chunk is open and holds
 * the payload size after the close. The tests compare whole images or the part behind the header,
 * covering which empty chunks are dropped under which flags. The saving tests then look at the
 * folder itself, to see that a save replaces the old file, reports failure and leaves no stray
 * files.
 */
#include "cl_writebuffer.h"

#include "chunk_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

using ChunkLib::WriteBuffer;
using Bytes = std::vector<unsigned char>;

namespace {

// The tests pass 6 to leave out the tag and version.
Bytes tail(const WriteBuffer& buffer, size_t from) {
    const Bytes& data = buffer.getData();
    return Bytes(data.begin() + static_cast<long>(from), data.end());
}

// A file that cannot be opened gives an empty result, which then fails the comparison with the
// expected content.
Bytes readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(WriteBuffer, HeaderTakesFourTagCharactersAndVersion) {
    WriteBuffer buffer("Y3DFextra", 0, 4, 1);
    EXPECT_EQ(buffer.getData(), (Bytes{'Y', '3', 'D', 'F', 0, 4}));
}

// Mirrors the bytes the reader's tests use, so writer and reader are held to the same layout.
TEST(WriteBuffer, WorkedExampleByteForByte) {
    WriteBuffer buffer("ABCD", 0, 4, 1);
    buffer.openChunk(0x1000);
    buffer.openChunk(0x2000);
    buffer.openChunk(0xF010);
    buffer.write(std::string("ab"));
    buffer.closeChunk();
    buffer.openChunk(0x2011);
    buffer.write(static_cast<unsigned char>(1));
    buffer.closeChunk();
    buffer.closeChunk();
    buffer.closeChunk();
    const std::vector<std::uint8_t> expected = workedExample();
    EXPECT_EQ(buffer.getData(), Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(buffer.getDepth(), 0u);
}

struct EmptyChunkCase {
    const char* name;
    unsigned flags;
    unsigned short id;
    Bytes expected; // what the empty chunk leaves behind the header
};

// Two flag bits act together. Bit 0 takes the length field away from typed chunks, and such a
// chunk stays as its bare two-byte identifier. Bit 1 keeps empty chunks that have a length field,
// with length 0; without it they vanish, header included.
TEST(WriteBuffer, EmptyChunks) {
    const EmptyChunkCase cases[] = {
        {"untyped, flags 1: removed", 1, 0xF010, {}},
        {"untyped, flags 3: kept with length 0", 3, 0xF010, {0x10, 0xF0, 0, 0, 0, 0}},
        {"untyped, flags 2: kept with length 0", 2, 0xF010, {0x10, 0xF0, 0, 0, 0, 0}},
        {"typed, flags 1: no length field, never removed", 1, 0x2011, {0x11, 0x20}},
        {"typed, flags 0: has a length field, removed", 0, 0x2011, {}},
        {"typed float, flags 0 and 2: kept with length 0", 2, 0xF004, {0x04, 0xF0, 0, 0, 0, 0}},
    };
    for (const EmptyChunkCase& c : cases) {
        WriteBuffer buffer("ABCD", 0, 4, c.flags);
        buffer.openChunk(c.id);
        buffer.closeChunk();
        EXPECT_EQ(tail(buffer, 6), c.expected) << c.name;
    }
}

// Removal works upwards from the inside: once 0xFF00 is gone, 0x2000 is empty when it closes, and
// then so is 0x1000. That leaves the six header bytes.
TEST(WriteBuffer, ParentOfOnlyAnEmptyChildIsRemovedToo) {
    WriteBuffer buffer("ABCD", 0, 4, 1);
    buffer.openChunk(0x1000);
    buffer.openChunk(0x2000);
    buffer.openChunk(0xFF00);
    buffer.closeChunk();
    buffer.closeChunk();
    buffer.closeChunk();
    EXPECT_EQ(buffer.getData().size(), 6u);

    // A sibling written before the empty one stays, with the right length.
    WriteBuffer kept("ABCD", 0, 4, 1);
    kept.openChunk(0x1000);
    kept.openChunk(0x2011);
    kept.write(static_cast<unsigned char>(7));
    kept.closeChunk();
    kept.openChunk(0x2000);
    kept.closeChunk();
    kept.closeChunk();
    // The length is 2 + 1 = 3: the removed 0x2000 must not leave its header counted in the parent.
    EXPECT_EQ(tail(kept, 6), (Bytes{0x00, 0x10, 3, 0, 0, 0, 0x11, 0x20, 7}));
}

// The literal 1 is an int, so the payload is four bytes. The extra closes before and after must
// not alter the image.
TEST(WriteBuffer, CloseWithNothingOpenDoesNothing) {
    WriteBuffer buffer("ABCD", 1, 2, 1);
    buffer.closeChunk();
    buffer.openChunk(0x1000);
    buffer.write(1);
    buffer.closeChunk();
    buffer.closeChunk();
    EXPECT_EQ(tail(buffer, 6), (Bytes{0x00, 0x10, 4, 0, 0, 0, 1, 0, 0, 0}));
}

// The casts choose the overload and so the width. Strings end with a NUL, so the empty one adds a
// single 0 byte.
TEST(WriteBuffer, ValuesAreLittleEndian) {
    WriteBuffer buffer("ABCD", 0, 0, 0);
    buffer.write(1.0f);
    buffer.write(-2);
    buffer.write(0x01020304u);
    buffer.write(static_cast<unsigned short>(0xA1B2));
    buffer.write(static_cast<short>(-3));
    buffer.write('x');
    buffer.write(static_cast<unsigned char>(0xFE));
    buffer.write(std::string("hi"));
    buffer.write(std::string());
    EXPECT_EQ(tail(buffer, 6), (Bytes{0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02,
                                      0x01, 0xB2, 0xA1, 0xFD, 0xFF, 'x',  0xFE, 'h',  'i',  0,    0}));
}

TEST(WriteBuffer, OpenChunkWritesPlaceholderUntilClosed) {
    WriteBuffer buffer("ABCD", 0, 0, 1);
    buffer.openChunk(0x1000);
    EXPECT_EQ(tail(buffer, 6), (Bytes{0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(buffer.getDepth(), 1u);
}

TEST(WriteBufferDeathTest, FormatShorterThanFourCharactersIsAProgrammingError) {
    // The death test matches the child's standard error against a regular expression, hence the
    // escaped parentheses.
    EXPECT_DEATH(WriteBuffer("ABC", 0, 0, 0), "mFormat.size\\(\\) >= 4");
}

// Both tests share one folder and list all of it, so each removes what it made; leftovers would
// break the other's check.
class WriteBufferSave : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::string(YD_OUTPUT_DIR) + "/chunklib_save";
        // The result is ignored because the folder may exist from an earlier test. Parent folders
        // are not created, so YD_OUTPUT_DIR must exist.
        mkdir(mDir.c_str(), 0777);
    }
    // Everything in the folder but "." and "..".
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* dir = opendir(mDir.c_str());
        // A folder that cannot be opened gives an empty list.
        while (dirent* entry = dir ? readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        if (dir) {
            closedir(dir);
        }
        return names;
    }
    std::string mDir;
};

TEST_F(WriteBufferSave, WritesTheImageAndReplacesAnOlderFile) {
    const std::string name = mDir + "/scene.bin";
    {
        // The inner scope closes the stream, so the old text is on disk before the save. It has 24
        // characters against 15 bytes of new image, so a leftover tail would show.
        std::ofstream old(name, std::ios::binary);
        old << "an older and longer file";
    }
    WriteBuffer buffer("ABCD", 0, 4, 1);
    buffer.openChunk(0x1000);
    buffer.write(std::string("ab"));
    buffer.closeChunk();
    ASSERT_TRUE(buffer.save(name));
    EXPECT_EQ(readFile(name), buffer.getData());
    EXPECT_EQ(entries(), std::vector<std::string>{"scene.bin"}); // no temporary left behind
    std::remove(name.c_str());
}

TEST_F(WriteBufferSave, FailureIsReportedAndLeavesWhatWasThere) {
    WriteBuffer buffer("ABCD", 0, 4, 1);
    // The parent folders are missing, so the file cannot be created.
    EXPECT_FALSE(buffer.save(mDir + "/no/such/folder/scene.bin"));

    // A folder in the target's place cannot be replaced: it stays, and so does its content.
    const std::string blocked = mDir + "/blocked";
    mkdir(blocked.c_str(), 0777);
    const std::string inside = blocked + "/keep.txt";
    { std::ofstream(inside) << "keep"; }
    EXPECT_FALSE(buffer.save(blocked));
    EXPECT_EQ(readFile(inside), (Bytes{'k', 'e', 'e', 'p'}));
    // The listing also shows that neither failed save left a temporary file here.
    EXPECT_EQ(entries(), std::vector<std::string>{"blocked"});
    // rmdir removes empty folders only, so the file goes first.
    std::remove(inside.c_str());
    rmdir(blocked.c_str());
}
