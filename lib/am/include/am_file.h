#ifndef AM_FILE_H
#define AM_FILE_H

#include "am_reference_counter.h"
#include "am_smartpointer.h"

#include <cstddef>
#include <string>

namespace AM {

// One file held in memory: exactly length bytes, no terminating zero.
struct FileStructure {
    FileStructure() = default;
    FileStructure(const FileStructure&) = delete;
    FileStructure& operator=(const FileStructure&) = delete;
    ~FileStructure() { delete[] data; }

    std::string filename;
    long length = 0;
    unsigned char* data = nullptr;
};

typedef TSmartPtr<FileStructure, TRefCount<FileStructure>> File;

// A file holding its own copy of length bytes, for what is made in memory rather
// than read from an archive (a configuration or script to write back, a test's
// fixture). Throws std::bad_alloc only, and leaks nothing when it does.
File makeFile(const std::string& filename, const void* data, std::size_t length);

} // namespace AM

#endif
