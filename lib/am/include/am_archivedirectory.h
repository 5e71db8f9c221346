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
    // previous file whole; the new file keeps the old one's permissions, and a
    // symbolic link at the target stays and leads to the new contents. In a folder
    // that takes no new files, an existing file is rewritten in place once room for
    // the whole text is claimed, and a copy of it is kept in the spare folder, if one
    // is set, for as long as the rewrite lasts.
    bool write(File pFile) override;
    // Made beside the copy's name and given its name without replacing anything (a
    // rename that replaces nothing, or a hard link where the file system has no such
    // rename); a name that is a link, even a dangling one, is taken.
    std::string writeCopy(File pFile, const std::string& suffix, int mode) override;
    // Through symbolic links, as a write would see the file.
    Permissions permissions(const std::string& pFilename) const override;
    std::string locate(const std::string& pFilename) const override;

    const std::string& getPath() const { return mPath; }
    // A folder (a prefix like the archive's own path) where a rewrite in place first
    // keeps a whole copy of the old file, "<name>.old" or the first free numbered
    // name, so that a kill in the middle of the rewrite loses nothing; the copy goes
    // once the rewrite is whole, and a rewrite whose copy cannot be kept does not
    // happen. Without one (the default) a file is rewritten in place with its old
    // contents held in memory only.
    void setSpareFolder(const std::string& folder) { mSpareFolder = folder; }

private:
    std::string mPath;
    std::string mSpareFolder;
};

} // namespace AM

#endif
