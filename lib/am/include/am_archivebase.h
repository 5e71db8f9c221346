#ifndef AM_ARCHIVEBASE_H
#define AM_ARCHIVEBASE_H

#include "am_file.h"
#include "am_permissions.h"

#include <string>

namespace AM {

// One place files are read from and written to. A file that is not there is an
// empty handle; a write that did not happen is false. Either way the archive says
// why in getError(): empty after a read that found no such name, else what was
// wrong and where (a damaged zip entry, an unreadable file, a full disk).
class ArchiveBase {
public:
    ArchiveBase() = default;
    ArchiveBase(const ArchiveBase&) = delete;
    ArchiveBase& operator=(const ArchiveBase&) = delete;
    virtual ~ArchiveBase() = default;
    virtual File read(const std::string& pFilename) = 0;
    virtual bool write(File pFile) = 0;
    // Writes pFile as a new file under a name of its own: the first of
    // copyName(pFile's name, suffix, 0, 1, ...) that no file has, found and taken in
    // one step, so that no file is ever replaced, not even one made a moment before.
    // mode: the new file's permission bits, or -1 for any new file's (0666 less the
    // umask). Returns the name written, empty when none was.
    virtual std::string writeCopy(File pFile, const std::string& suffix, int mode) = 0;
    // The permission bits of the plain file pFilename, when the archive has such a
    // file and such bits.
    virtual Permissions permissions(const std::string& pFilename) const = 0;
    virtual void flush() {}
    // Where the archive keeps pFilename, as a person would look for it.
    virtual std::string locate(const std::string& pFilename) const = 0;

    // Why the last read or write failed; empty after a success or a plain miss.
    const std::string& getError() const { return mError; }

protected:
    std::string mError;
};

} // namespace AM

#endif
