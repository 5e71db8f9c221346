#include "am_file.h"

#include <cstring>
#include <memory>

namespace AM {

File makeFile(const std::string& filename, const void* data, std::size_t length) {
    std::unique_ptr<FileStructure> structure(new FileStructure());
    structure->filename = filename;
    structure->data = new unsigned char[length];
    structure->length = static_cast<long>(length);
    if (length != 0)
        std::memcpy(structure->data, data, length);
    // The handle's own record may fail to allocate; until it exists the structure
    // stays with the unique_ptr.
    File file(structure.get());
    structure.release();
    return file;
}

} // namespace AM
