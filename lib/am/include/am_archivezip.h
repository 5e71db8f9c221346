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
class ArchiveZIP : public ArchiveBase {
public:
    explicit ArchiveZIP(const std::string& pFilename);
    ~ArchiveZIP() override;
    File read(const std::string& pFilename) override;
    bool write(File pFile) override;

    bool isOpen() const { return mZipfile != nullptr; }
    // Every entry name in the order of the central directory, first of duplicates only.
    std::vector<std::string> getEntryNames() const;

    // Entries claiming more than this are refused rather than allocated.
    static const unsigned long long kMaxEntrySize = 1ull << 30;

private:
    void buildIndex();
    File readCurrent(const std::string& pFilename);
    bool readStoredBlock(unsigned char* data, unsigned long long size, unsigned long crc);

    unzFile mZipfile = nullptr;
    FILE* mStream = nullptr;
    std::string mPath;
    std::vector<std::string> mOrder;
    std::unordered_map<std::string, unz64_file_pos> mIndex;
};

} // namespace AM

#endif
