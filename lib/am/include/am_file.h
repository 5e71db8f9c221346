#ifndef AM_FILE_H
#define AM_FILE_H

#include "am_reference_counter.h"
#include "am_smartpointer.h"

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

} // namespace AM

#endif
