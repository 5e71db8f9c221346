#include "am_archivezip.h"

#include <zlib.h>

#include <cstdio>
#include <new>

namespace AM {

namespace {

// Bit 0 of the general purpose flags: the entry is encrypted. minizip opens such an
// entry with a null password and hands back ciphertext, so it is refused up front.
const unsigned long kFlagEncrypted = 1;
const unsigned long kMethodStored = 0;
// Stored entries bypass minizip's 16 KiB copy loop; blocks this large keep a read
// of many megabytes at the speed of the disk.
const size_t kStoredBlock = 1 << 20;
// Below this a second stream costs more than minizip's copy.
const size_t kStoredBlockMin = 64 << 10;

std::string stripName(const std::string& name) {
    size_t start = 0;
    if (start < name.size() && name[start] == '.')
        ++start;
    if (start < name.size() && (name[start] == '/' || name[start] == '\\'))
        ++start;
    return name.substr(start);
}

} // namespace

ArchiveZIP::ArchiveZIP(const std::string& pFilename) : mPath(pFilename) {
    mZipfile = unzOpen64(pFilename.c_str());
    if (mZipfile)
        buildIndex();
}

ArchiveZIP::~ArchiveZIP() {
    if (mStream)
        fclose(mStream);
    if (mZipfile)
        unzClose(mZipfile);
}

void ArchiveZIP::buildIndex() {
    char name[512];
    for (int status = unzGoToFirstFile(mZipfile); status == UNZ_OK; status = unzGoToNextFile(mZipfile)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(mZipfile, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // A name longer than the buffer arrives cut; it could only match a wrong
        // request, so it is left out.
        if (info.size_filename >= sizeof(name))
            continue;
        unz64_file_pos pos;
        if (unzGetFilePos64(mZipfile, &pos) != UNZ_OK)
            break;
        std::string key(name, info.size_filename);
        // The first of two equal names wins, as minizip's own lookup would have it.
        if (mIndex.emplace(key, pos).second)
            mOrder.push_back(key);
    }
}

std::vector<std::string> ArchiveZIP::getEntryNames() const {
    return mOrder;
}

File ArchiveZIP::read(const std::string& pFilename) {
    if (!mZipfile)
        return File();
    auto found = mIndex.find(stripName(pFilename));
    if (found == mIndex.end())
        return File();
    if (unzGoToFilePos64(mZipfile, &found->second) != UNZ_OK)
        return File();
    return readCurrent(pFilename);
}

File ArchiveZIP::readCurrent(const std::string& pFilename) {
    char name[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(mZipfile, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
        return File();
    if ((info.flag & kFlagEncrypted) != 0 || info.uncompressed_size > kMaxEntrySize)
        return File();
    if (unzOpenCurrentFilePassword(mZipfile, nullptr) != UNZ_OK)
        return File();

    const size_t size = static_cast<size_t>(info.uncompressed_size);
    unsigned char* data = new (std::nothrow) unsigned char[size ? size : 1];
    if (!data) {
        unzCloseCurrentFile(mZipfile);
        return File();
    }
    FileStructure* structure = new FileStructure;
    structure->filename = pFilename;
    structure->length = static_cast<long>(size);
    structure->data = data;
    File file(structure);

    bool complete;
    if (info.compression_method == kMethodStored && info.compressed_size == info.uncompressed_size &&
        size >= kStoredBlockMin) {
        complete = readStoredBlock(data, size, info.crc);
    } else {
        size_t filled = 0;
        complete = true;
        while (filled < size) {
            size_t ask = size - filled;
            if (ask > kStoredBlock)
                ask = kStoredBlock;
            int got = unzReadCurrentFile(mZipfile, data + filled, static_cast<unsigned>(ask));
            if (got <= 0) {
                // minizip checks the CRC only once every byte was read: an entry
                // that ends early is as broken as one that fails.
                complete = false;
                break;
            }
            filled += static_cast<size_t>(got);
        }
    }
    if (unzCloseCurrentFile(mZipfile) != UNZ_OK || !complete)
        return File();
    return file;
}

// The entry's bytes lie as they are in the zip file: read them in large blocks from
// the data offset minizip found, and check the CRC ourselves.
bool ArchiveZIP::readStoredBlock(unsigned char* data, unsigned long long size, unsigned long crc) {
    ZPOS64_T offset = unzGetCurrentFileZStreamPos64(mZipfile);
    if (!mStream)
        mStream = fopen(mPath.c_str(), "rb");
    if (!mStream)
        return false;
    FILE* stream = mStream;
    bool ok = fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
    unsigned long sum = crc32(0L, Z_NULL, 0);
    unsigned long long filled = 0;
    while (ok && filled < size) {
        size_t ask = static_cast<size_t>(size - filled);
        if (ask > kStoredBlock)
            ask = kStoredBlock;
        size_t got = fread(data + filled, 1, ask, stream);
        if (got != ask)
            ok = false;
        sum = crc32(sum, data + filled, static_cast<uInt>(got));
        filled += got;
    }
    return ok && sum == crc;
}

bool ArchiveZIP::write(File) {
    return false;
}

} // namespace AM
