#ifndef AM_ARCHIVEZIP_H
#define AM_ARCHIVEZIP_H

#include "am_archivebase.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace AM {

// A read-only zip file. Entry names are case-sensitive. The central directory is
// indexed once when the archive opens: minizip's own lookup walks every entry.
// Entries are stored or deflated; one packed with another method, encrypted or
// damaged is refused with an error naming the entry and the archive.
class ArchiveZIP : public ArchiveBase {
public:
    explicit ArchiveZIP(const std::string& pFilename);
    ~ArchiveZIP() override;
    File read(const std::string& pFilename) override;
    bool write(File pFile) override;
    std::string writeCopy(File pFile, const std::string& suffix, int mode) override;
    Permissions permissions(const std::string& pFilename) const override;
    std::string locate(const std::string& pFilename) const override;

    bool isOpen() const { return mZipfile != nullptr; }
    // Every entry name in the order of the central directory, first of duplicates only.
    std::vector<std::string> getEntryNames() const;

    // Entries claiming more than this are refused rather than allocated.
    static const unsigned long long kMaxEntrySize = 1ull << 30;

private:
    void buildIndex();
    File readCurrent(const std::string& pFilename, const std::string& entry);
    // Empty when the bytes arrived whole, else what was wrong with them.
    std::string readStoredBlock(unsigned char* data, unsigned long long size, unsigned long crc);
    // An empty handle, with the entry and the archive named in the error.
    File refuse(const std::string& entry, const std::string& why);

    unzFile mZipfile = nullptr;
    FILE* mStream = nullptr;
    std::string mPath;
    // Set when the file is there but is no zip archive: every read reports it.
    std::string mOpenError;
    std::vector<std::string> mOrder;
    std::unordered_map<std::string, unz64_file_pos> mIndex;
};

} // namespace AM

#endif
