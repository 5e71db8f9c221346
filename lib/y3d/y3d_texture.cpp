/*
 * Reads and writes a texture reference as one chunk with three items: name, image name and flags.
 * The reader accepts them in any order, and a missing item leaves its field as it was, because
 * loadChunk does not clear first.
 */
#include "y3d_texture.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

Texture::Texture() : mFlags(0) {
    clear();
}

Texture::Texture(const std::string& name, const std::string& image, int flags)
    : mName(name), mImage(image), mFlags(flags) {}

Texture::~Texture() {
    clear();
}

void Texture::clear() {
    mName.clear();
    mImage.clear();
    mFlags = 0;
}

void Texture::loadChunk(ChunkLib::ReadBuffer& buffer) {
    // Ends when openChunk returns 0.
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::TextureImage:
            loadValue(buffer, &mImage);
            break;
        case ChunkId::TextureFlags:
            mFlags = loadByte(buffer);
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        // Needed after unknown items too, since it skips their unread payload before the next
        // openChunk.
        buffer.closeChunk();
    }
}

void Texture::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Texture);
    writeStringChunk(buffer, ChunkId::Name, mName);
    writeStringChunk(buffer, ChunkId::TextureImage, mImage);
    writeByteChunk(buffer, ChunkId::TextureFlags, mFlags);
    buffer.closeChunk();
}

} // namespace y3d
