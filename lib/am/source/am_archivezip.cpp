#include "am_archivezip.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace AM {

namespace {

// Bit 0 of the general purpose flags: the entry is encrypted. minizip opens such an
// entry with a null password and hands back ciphertext, so it is refused up front.
const unsigned long kFlagEncrypted = 1;
const unsigned long kMethodStored = 0;
const unsigned long kMethodDeflated = 8;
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

// The zip methods by the names the tools that write them use; an entry packed with
// any of them but stored and deflate cannot be read here.
std::string methodName(unsigned long method) {
    switch (method) {
    case 1:
        return "shrink";
    case 6:
        return "implode";
    case 9:
        return "deflate64";
    case 12:
        return "bzip2";
    case 14:
        return "LZMA";
    case 93:
        return "Zstandard";
    case 95:
        return "xz";
    case 98:
        return "PPMd";
    case 99:
        return "AES encryption";
    default:
        return "an unknown method";
    }
}

} // namespace

ArchiveZIP::ArchiveZIP(const std::string& pFilename) : mPath(pFilename) {
    mZipfile = unzOpen64(pFilename.c_str());
    if (mZipfile)
        buildIndex();
    else if (access(pFilename.c_str(), F_OK) == 0)
        mOpenError = "'" + pFilename + "' is not a zip archive that can be read";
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

std::string ArchiveZIP::locate(const std::string& pFilename) const {
    return "'" + stripName(pFilename) + "' in '" + mPath + "'";
}

File ArchiveZIP::read(const std::string& pFilename) {
    mError = mOpenError;
    if (!mZipfile)
        return File();
    const std::string entry = stripName(pFilename);
    auto found = mIndex.find(entry);
    if (found == mIndex.end())
        return File();
    if (unzGoToFilePos64(mZipfile, &found->second) != UNZ_OK)
        return refuse(entry, "is damaged: its directory record cannot be read");
    return readCurrent(pFilename, entry);
}

File ArchiveZIP::refuse(const std::string& entry, const std::string& why) {
    mError = "the entry '" + entry + "' of the zip archive '" + mPath + "' " + why;
    return File();
}

File ArchiveZIP::readCurrent(const std::string& pFilename, const std::string& entry) {
    char name[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(mZipfile, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
        return refuse(entry, "is damaged: its directory record cannot be read");
    if ((info.flag & kFlagEncrypted) != 0)
        return refuse(entry, "is encrypted, and encrypted entries are not read");
    // minizip would hand out the packed bytes of any other method as if they were
    // the entry's contents.
    if (info.compression_method != kMethodStored && info.compression_method != kMethodDeflated)
        return refuse(entry, "is packed with " + methodName(info.compression_method) + " (method " +
                                 std::to_string(info.compression_method) +
                                 "); only stored and deflate entries are read");
    if (info.uncompressed_size > kMaxEntrySize)
        return refuse(entry, "claims " + std::to_string(info.uncompressed_size) + " bytes, more than the " +
                                 std::to_string(kMaxEntrySize) + " an entry may have");
    if (unzOpenCurrentFilePassword(mZipfile, nullptr) != UNZ_OK)
        return refuse(entry, "is damaged: its local header cannot be read");

    const size_t size = static_cast<size_t>(info.uncompressed_size);
    unsigned char* data = new (std::nothrow) unsigned char[size ? size : 1];
    if (!data) {
        unzCloseCurrentFile(mZipfile);
        return refuse(entry, "is too large to hold in memory");
    }
    FileStructure* structure = new FileStructure;
    structure->filename = pFilename;
    structure->length = static_cast<long>(size);
    structure->data = data;
    File file(structure);

    std::string damage;
    if (info.compression_method == kMethodStored && info.compressed_size == info.uncompressed_size &&
        size >= kStoredBlockMin) {
        damage = readStoredBlock(data, size, info.crc);
    } else {
        size_t filled = 0;
        while (filled < size) {
            size_t ask = size - filled;
            if (ask > kStoredBlock)
                ask = kStoredBlock;
            int got = unzReadCurrentFile(mZipfile, data + filled, static_cast<unsigned>(ask));
            if (got < 0) {
                damage = "its data cannot be unpacked (minizip error " + std::to_string(got) + ")";
                break;
            }
            if (got == 0) {
                // minizip checks the CRC only once every byte was read: an entry
                // that ends early is as broken as one that fails.
                damage =
                    "it ends after " + std::to_string(filled) + " of its " + std::to_string(size) + " bytes";
                break;
            }
            filled += static_cast<size_t>(got);
        }
    }
    const int closed = unzCloseCurrentFile(mZipfile);
    if (damage.empty() && closed == UNZ_CRCERROR)
        damage = "its CRC-32 does not match its contents";
    else if (damage.empty() && closed != UNZ_OK)
        damage = "it cannot be read to its end (minizip error " + std::to_string(closed) + ")";
    if (!damage.empty())
        return refuse(entry, "is damaged: " + damage);
    return file;
}

// The entry's bytes lie as they are in the zip file: read them in large blocks from
// the data offset minizip found, and check the CRC ourselves.
std::string ArchiveZIP::readStoredBlock(unsigned char* data, unsigned long long size, unsigned long crc) {
    ZPOS64_T offset = unzGetCurrentFileZStreamPos64(mZipfile);
    if (!mStream)
        mStream = fopen(mPath.c_str(), "rb");
    if (!mStream)
        return std::string("the archive cannot be opened again: ") + std::strerror(errno);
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
    if (!ok)
        return "it ends after " + std::to_string(filled) + " of its " + std::to_string(size) + " bytes";
    if (sum != crc)
        return "its CRC-32 does not match its contents";
    return std::string();
}

bool ArchiveZIP::write(File) {
    mError = "the zip archive '" + mPath + "' is read-only";
    return false;
}

std::string ArchiveZIP::writeCopy(File, const std::string&, int) {
    mError = "the zip archive '" + mPath + "' is read-only";
    return std::string();
}

Permissions ArchiveZIP::permissions(const std::string&) const {
    return Permissions();
}

} // namespace AM
