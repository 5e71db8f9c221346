#ifndef AM_ARCHIVEBASE_H
#define AM_ARCHIVEBASE_H

#include "am_file.h"

#include <string>

namespace AM {

// One place files are read from and written to. A file that is not there is an
// empty handle; a write that did not happen is false.
class ArchiveBase {
public:
    ArchiveBase() = default;
    ArchiveBase(const ArchiveBase&) = delete;
    ArchiveBase& operator=(const ArchiveBase&) = delete;
    virtual ~ArchiveBase() = default;
    virtual File read(const std::string& pFilename) = 0;
    virtual bool write(File pFile) = 0;
    virtual void flush() {}
};

} // namespace AM

#endif
