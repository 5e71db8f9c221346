#ifndef AM_ARCHIVEDIRECTORY_H
#define AM_ARCHIVEDIRECTORY_H

#include "am_archivebase.h"

namespace AM {

// A folder of plain files. The path is a prefix put verbatim in front of every name
// ("../data" + "a.png" is "../dataa.png"), so directory paths end in a separator.
class ArchiveDirectory : public ArchiveBase {
public:
    explicit ArchiveDirectory(const std::string& pPath);
    File read(const std::string& pFilename) override;
    // Writes beside the target and renames over it, so a failed write leaves the
    // previous file whole.
    bool write(File pFile) override;

private:
    std::string mPath;
};

} // namespace AM

#endif
