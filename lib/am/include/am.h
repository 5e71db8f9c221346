#ifndef AM_H
#define AM_H

// am: the asset manager. Files are read whole, by name, from an ordered list of
// archives (folders and read-only zip files) into counted buffers; pictures are
// decoded once and shared by name while any handle holds them; pictures are written
// as PNG, one by one or as a numbered frame sequence; copies of a user's file are
// written under names of their own, never over another file.
// Ownership: the manager owns its archives and its picture registry; a File or an
// Image handle keeps its bytes alive on its own, even after the manager is gone.
// Failure: a missing or unreadable file is an empty handle and a failed write is
// false (or no name), never an exception; getError() then tells a damaged or
// unreadable file from a missing one and says what went wrong where. A picture that
// cannot be decoded throws AM::Exception naming the file, and so does a frame of a
// sequence that cannot be written. A write to a folder goes to a temporary file
// first, so a failed save leaves the previous file whole; where the folder takes no
// new files, a rewrite in place keeps a copy of the old file in the spare folder
// while it lasts. Programming errors (a bad archive index) stop at AM_ASSERT.
// Depends on: minizip 1.1 (zip), zlib, libpng 1.6, libjpeg.

#include "am_archivebase.h"
#include "am_copyname.h"
#include "am_exception.h"
#include "am_file.h"
#include "am_image.h"

#include <string>
#include <vector>

namespace AM {

class ImageManager;

class ArchiveManager {
public:
    typedef AM::File File;

    ArchiveManager();
    ArchiveManager(const ArchiveManager&) = delete;
    ArchiveManager& operator=(const ArchiveManager&) = delete;
    ~ArchiveManager();

    // Returns the new archive's index, or -1 when the name is empty or of no known kind.
    int addArchive(const std::string& pFilename);
    File readFile(const std::string& pFilename, int pArchiveID = -1);
    bool writeFile(File pFile, int pArchiveID = -1);
    // Writes pFile as a new file under the first name of copyName(its name, suffix,
    // ...) that no file has (ArchiveBase::writeCopy), into the first archive with -1.
    // Returns that name, empty when nothing was written.
    std::string writeCopy(File pFile, const std::string& suffix, int mode, int pArchiveID = -1);
    // The permission bits of pFilename: with -1, of the first archive that has it as
    // a plain file with such bits.
    Permissions permissions(const std::string& pFilename, int pArchiveID = -1) const;
    // The spare folder of every folder archive, those added later included
    // (ArchiveDirectory::setSpareFolder).
    void setSpareFolder(const std::string& folder);
    void flush(int pArchiveID = -1);
    Image loadImage(const std::string& pFileId, int pArchiveID = -1, bool privateCopy = false);
    bool writeImage(const std::string& filename, Image& image);
    bool writeAllToArchive(const std::string& pFilename);

    // Why the last readFile found nothing, or why the last write failed: empty when
    // no archive holds the name, else the first archive's account of what was wrong
    // (a damaged zip entry, a file that cannot be read, a full disk), naming the file.
    const std::string& getError() const { return mError; }
    // Where a write of pFilename goes (the first archive with -1), as a person would
    // look for it.
    std::string locate(const std::string& pFilename, int pArchiveID = -1) const;

    int getArchiveCount() const { return static_cast<int>(mArchives.size()); }
    ArchiveBase* getArchive(int pArchiveID) const;
    ImageManager* getImageManager() const { return mImageManager; }

private:
    std::vector<ArchiveBase*> mArchives;
    ImageManager* mImageManager;
    std::string mError;
    std::string mSpareFolder;
};

} // namespace AM

#include "am_imagemanager.h"
#include "am_videofile.h"

#endif
