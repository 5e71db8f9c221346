/*
 * Holds a name and a picture file name and moves them to and from an image chunk; no pixels are
 * read here. Loading and writing use the same two item ids, so they must change together.
 */
#include "y3d_image.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

Image::Image() {
    clear();
}

Image::Image(const std::string& name, const std::string& filename) : mName(name), mFilename(filename) {}

Image::~Image() {
    clear();
}

void Image::clear() {
    mName.clear();
    mFilename.clear();
}

void Image::loadChunk(ChunkLib::ReadBuffer& buffer) {
    // An id of 0 ends the items. Unknown items are reported and still closed, so that the next
    // openChunk starts at the following item.
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::ImageFilename:
            loadValue(buffer, &mFilename);
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        buffer.closeChunk();
    }
}

void Image::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Image);
    writeStringChunk(buffer, ChunkId::Name, mName);
    writeStringChunk(buffer, ChunkId::ImageFilename, mFilename);
    buffer.closeChunk();
}

} // namespace y3d
