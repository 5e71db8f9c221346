// Zip archives as people make them, with Info-ZIP `zip` and with Python's zipfile:
// every entry must read back byte for byte, and what cannot be read (another
// packing method, damage) must say so, naming the entry and the archive, apart
// from a name the archive does not hold.
#include "am.h"
#include "am_archivezip.h"
#include "support_am.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using amtest::Bytes;
using amtest::ScratchDir;

namespace {

// The sources: text that packs well, bytes that do not (large enough for the
// block path of stored entries), an empty file and one in a subfolder.
const char* const kEntries[] = {"text.txt", "noise.bin", "empty.txt", "folder/deep.txt"};

void writeSources(const ScratchDir& dir) {
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + std::to_string(i % 97) + " of the zip fixture\n";
    amtest::writeText(dir / "text.txt", text);
    Bytes noise(150000);
    unsigned state = 12345;
    for (unsigned char& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
    }
    amtest::writeBytes(dir / "noise.bin", noise);
    amtest::writeText(dir / "empty.txt", "");
    amtest::run("mkdir -p " + amtest::quote(dir / "folder"));
    amtest::writeText(dir / "folder/deep.txt", "nested text");
}

const char* const kPythonMaker = R"(
import sys, zipfile
names = ["text.txt", "noise.bin", "empty.txt", "folder/deep.txt"]
def pack(target, method):
    with zipfile.ZipFile(target, "w", method) as z:
        for n in names:
            z.write(n, n)
pack("py_stored.zip", zipfile.ZIP_STORED)
pack("py_deflated.zip", zipfile.ZIP_DEFLATED)
pack("py_bzip2.zip", zipfile.ZIP_BZIP2)
pack("py_lzma.zip", zipfile.ZIP_LZMA)
# A stream that cannot seek: zipfile writes every entry with a data descriptor.
class Stream:
    def __init__(self, out): self.out = out
    def write(self, b): return self.out.write(b)
    def flush(self): self.out.flush()
with open("py_streamed.zip", "wb") as f:
    pack(Stream(f), zipfile.ZIP_DEFLATED)
# Appended to a file that is not a zip: the archive follows a stub.
with open("py_stub.zip", "wb") as f:
    f.write(b"#!/bin/sh\necho a stub before the archive\nexit 0\n" * 40)
with zipfile.ZipFile("py_stub.zip", "a", zipfile.ZIP_DEFLATED) as z:
    for n in names:
        z.write(n, n)
)";

void makeArchives(const ScratchDir& dir) {
    writeSources(dir);
    const std::string in = "cd " + amtest::quote(dir.path()) + " && ";
    const std::string members = "text.txt noise.bin empty.txt folder/deep.txt";
    const std::vector<std::string> commands = {
        "zip -q -X -0 zip_stored.zip " + members,
        "zip -q -X -9 zip_deflated.zip " + members,
        "zip -q -X -Z bzip2 zip_bzip2.zip " + members,
        // Written to a pipe, zip cannot go back to fill in sizes: data descriptors.
        "zip -q -X - " + members + " | cat > zip_streamed.zip",
        "printf 'MZ a stub of some kind\\n%.0s' $(seq 200) > stub && cat stub zip_deflated.zip > "
        "zip_stub.zip",
        "cp zip_stub.zip zip_stub_adjusted.zip && zip -q -A zip_stub_adjusted.zip",
    };
    for (const std::string& command : commands)
        ASSERT_EQ(amtest::run(in + command), 0) << command;
    amtest::writeText(dir / "maker.py", kPythonMaker);
    ASSERT_EQ(amtest::run(in + "python3 maker.py"), 0);
}

// The general purpose flags of the first local header: bit 3 marks a data descriptor.
unsigned firstLocalFlags(const Bytes& zip) {
    for (size_t i = 0; i + 8 <= zip.size(); ++i)
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4)
            return zip[i + 6] | (zip[i + 7] << 8);
    return 0;
}

Bytes bytesOf(const AM::File& file) {
    return Bytes(file->data, file->data + file->length);
}

} // namespace

TEST(ZipTools, EveryEntryOfEveryToolAndLayoutReadsBackWhole) {
    ScratchDir dir;
    makeArchives(dir);
    ASSERT_NE(firstLocalFlags(amtest::readBytes(dir / "zip_streamed.zip")) & 8u, 0u) << "zip streamed";
    ASSERT_NE(firstLocalFlags(amtest::readBytes(dir / "py_streamed.zip")) & 8u, 0u) << "zipfile streamed";

    const char* const kReadable[] = {"zip_stored.zip",  "zip_deflated.zip",      "zip_streamed.zip",
                                     "zip_stub.zip",    "zip_stub_adjusted.zip", "py_stored.zip",
                                     "py_deflated.zip", "py_streamed.zip",       "py_stub.zip"};
    for (const char* archive : kReadable) {
        AM::ArchiveZIP zip(dir / archive);
        ASSERT_TRUE(zip.isOpen()) << archive;
        for (const char* entry : kEntries) {
            AM::File file = zip.read(entry);
            ASSERT_FALSE(file.isNull()) << archive << ": " << entry << ": " << zip.getError();
            EXPECT_EQ(zip.getError(), "") << archive << ": " << entry;
            EXPECT_EQ(bytesOf(file), amtest::readBytes(dir / entry)) << archive << ": " << entry;
        }
    }
}

TEST(ZipTools, OtherMethodsAreRefusedByName) {
    ScratchDir dir;
    makeArchives(dir);
    struct Case {
        const char* archive;
        const char* method;
        bool smallPacked; // zip stores what packing would make longer; zipfile packs all
    };
    const Case kCases[] = {
        {"zip_bzip2.zip", "bzip2 (method 12)", false},
        {"py_bzip2.zip", "bzip2 (method 12)", true},
        {"py_lzma.zip", "LZMA (method 14)", true},
    };
    for (const Case& c : kCases) {
        AM::ArchiveManager am;
        am.addArchive("zip://" + (dir / c.archive));
        EXPECT_TRUE(am.readFile("text.txt").isNull()) << c.archive;
        EXPECT_EQ(am.getError(), "the entry 'text.txt' of the zip archive '" + (dir / c.archive) +
                                     "' is packed with " + c.method +
                                     "; only stored and deflate entries are read");
        // Packed, a short text is longer than itself: minizip would hand out the first
        // packed bytes as the whole entry.
        AM::File small = am.readFile("folder/deep.txt");
        if (c.smallPacked) {
            EXPECT_TRUE(small.isNull()) << c.archive;
            EXPECT_NE(am.getError().find(c.method), std::string::npos) << am.getError();
        } else {
            ASSERT_FALSE(small.isNull()) << c.archive;
            EXPECT_EQ(bytesOf(small), amtest::readBytes(dir / "folder/deep.txt"));
        }
        // A name the archive does not hold is still no more than missing.
        EXPECT_TRUE(am.readFile("absent.txt").isNull());
        EXPECT_EQ(am.getError(), "") << c.archive;
    }
}

TEST(ZipTools, DamageIsToldFromAbsence) {
    ScratchDir dir;
    makeArchives(dir);
    const std::string prefix = "the entry 'text.txt' of the zip archive '";
    struct Case {
        const char* archive;
        size_t offsetInData; // where in the entry's packed bytes one byte is flipped
        const char* damage;  // how the message goes on after "is damaged: "
    };
    const Case kCases[] = {
        {"zip_stored.zip", 100, "its CRC-32 does not match its contents"},
        {"py_stored.zip", 70000, "its CRC-32 does not match its contents"},
        {"zip_deflated.zip", 5, ""}, // inflate fails or the CRC differs: either is damage
        {"py_streamed.zip", 5, ""},
    };
    for (const Case& c : kCases) {
        Bytes bytes = amtest::readBytes(dir / c.archive);
        // text.txt is the first entry: its data follows the 30-byte local header,
        // its name and its extra field.
        const size_t nameLength = bytes[26] | (bytes[27] << 8);
        const size_t extraLength = bytes[28] | (bytes[29] << 8);
        bytes[30 + nameLength + extraLength + c.offsetInData] ^= 0x5A;
        const std::string broken = dir / (std::string("broken_") + c.archive);
        amtest::writeBytes(broken, bytes);

        AM::ArchiveManager am;
        am.addArchive("zip://" + broken);
        EXPECT_TRUE(am.readFile("text.txt").isNull()) << c.archive;
        const std::string expected = prefix + broken + "' is damaged: " + c.damage;
        EXPECT_EQ(am.getError().substr(0, expected.size()), expected) << c.archive;
        EXPECT_GT(am.getError().size(), prefix.size() + broken.size() + 14) << c.archive;
        const std::string told = "AM::loadImage, Could not read (text.txt): " + am.getError();
        EXPECT_EQ(amtest::messageOf([&] { am.loadImage("text.txt"); }), told);
        // The entries beside it are whole.
        EXPECT_EQ(bytesOf(am.readFile("noise.bin")), amtest::readBytes(dir / "noise.bin")) << c.archive;
        EXPECT_EQ(am.getError(), "");
    }
}

TEST(ZipTools, AFileThatIsNoZipIsNamedForEveryName) {
    ScratchDir dir;
    amtest::writeText(dir / "pack.yqd", "this is not a zip archive at all");
    AM::ArchiveManager am;
    am.addArchive("zip://" + (dir / "pack.yqd"));
    am.addArchive("zip://" + (dir / "no-such.yqd"));
    EXPECT_TRUE(am.readFile("music.ogg").isNull());
    EXPECT_EQ(am.getError(), "'" + (dir / "pack.yqd") + "' is not a zip archive that can be read");
    // A damaged copy earlier in the search order gives way to a good one later.
    writeSources(dir);
    ASSERT_EQ(amtest::run("cd " + amtest::quote(dir.path()) + " && zip -q -X good.zip text.txt"), 0);
    am.addArchive("zip://" + (dir / "good.zip"));
    EXPECT_FALSE(am.readFile("text.txt").isNull());
    EXPECT_EQ(am.getError(), "");
    // An archive that is simply not there holds nothing, and that is all.
    AM::ArchiveManager missing;
    missing.addArchive("zip://" + (dir / "no-such.yqd"));
    EXPECT_TRUE(missing.readFile("music.ogg").isNull());
    EXPECT_EQ(missing.getError(), "");
}
