/*
 * Packs archives with packZip and reads them back with minizip, an independent reader. One test
 * compares each entry with its source and two packings with each other, byte for byte. The other
 * blocks the temporary file and checks that the failed call leaves the earlier archive as it was.
 */
#include "ct_zippacker.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::vector<unsigned char> readEntry(unzFile zip, const char* name) {
    std::vector<unsigned char> bytes;
    // The 1 asks minizip for a case-sensitive match of the name.
    if (unzLocateFile(zip, name, 1) != UNZ_OK) return bytes;
    unz_file_info info;
    unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    bytes.resize(info.uncompressed_size);
    unzOpenCurrentFile(zip);
    int n = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    EXPECT_EQ(UNZ_OK, unzCloseCurrentFile(zip)); // the CRC matches
    // A negative count is a read error and becomes an empty result; a short read is cut to the
    // bytes received, so it differs from the expected entry.
    bytes.resize(n < 0 ? 0 : n);
    return bytes;
}

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ZipPacker, WritesEntriesThatReadBackAndTheSameBytesEachTime) {
    // Covers a small text, an empty entry inside a folder, and one whose size does not fit in 16
    // bits.
    std::vector<Content::ZipEntry> entries = {
        {"tolvenhark_script.xml", {'<', 's', '/', '>'}},
        {"pictures/empty.bin", {}},
        {"big.bin", std::vector<unsigned char>(100000, 7)},
    };
    const std::string a = std::string(YD_OUTPUT_DIR) + "/zippacker_a.zip";
    const std::string b = std::string(YD_OUTPUT_DIR) + "/zippacker_b.zip";
    std::string error;
    ASSERT_TRUE(Content::packZip(a, entries, error)) << error;
    ASSERT_TRUE(Content::packZip(b, entries, error)) << error;
    EXPECT_EQ(fileBytes(a), fileBytes(b));

    unzFile zip = unzOpen(a.c_str());
    ASSERT_NE(nullptr, zip);
    for (const Content::ZipEntry& e : entries) EXPECT_EQ(e.bytes, readEntry(zip, e.name.c_str())) << e.name;
    unzClose(zip);
}

TEST(ZipPacker, AFailedWriteLeavesThePreviousArchive) {
    const std::string path = std::string(YD_OUTPUT_DIR) + "/zippacker_keep.zip";
    std::string error;
    ASSERT_TRUE(Content::packZip(path, {{"a", {1, 2, 3}}}, error));
    const std::vector<unsigned char> before = fileBytes(path);
    // The temporary file cannot be made: a folder stands in its place.
    std::remove((path + ".tmp").c_str());
    ASSERT_EQ(0, system(("mkdir -p '" + path + ".tmp'").c_str()));
    EXPECT_FALSE(Content::packZip(path, {{"b", {4, 5, 6}}}, error));
    EXPECT_EQ(before, fileBytes(path));
    // The folder has to go again, or the first packZip of the next run would fail on it.
    ASSERT_EQ(0, system(("rmdir '" + path + ".tmp'").c_str()));
    EXPECT_FALSE(Content::packZip(std::string(YD_OUTPUT_DIR) + "/no/such/folder/x.zip", {{"a", {1}}}, error));
    EXPECT_NE(std::string::npos, error.find("no/such/folder")) << error;
}

} // namespace
