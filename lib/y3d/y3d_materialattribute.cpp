/*
 * Stores one named colour and the textures it owns, and converts them to and from an attribute
 * chunk nested in a material. Loading overwrites the name and colour but appends textures, so
 * loading twice into one object would keep both sets.
 */
#include "y3d_materialattribute.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"
#include "y3d_texture.h"

#include <cstdio>

namespace y3d {

MaterialAttribute::MaterialAttribute() : mValue(0.0f, 0.0f, 0.0f, 0.0f) {}

MaterialAttribute::MaterialAttribute(const std::string& name, const Color4f& value)
    : mName(name), mValue(value) {}

MaterialAttribute::~MaterialAttribute() {
    // Frees the textures, which the list holds as raw pointers; the other members clean up after
    // themselves.
    clear();
}

void MaterialAttribute::clear() {
    for (Texture* texture : mTextures)
        delete texture;
    mTextures.clear();
}

Texture* MaterialAttribute::addTexture(Texture* texture) {
    // Deletes the texture if push_back throws, so the caller never has to.
    std::unique_ptr<Texture> owned(texture);
    mTextures.push_back(texture);
    return owned.release();
}

Texture* MaterialAttribute::addTexture(const std::string& name, const std::string& image, int flags) {
    return addTexture(new Texture(name, image, flags));
}

void MaterialAttribute::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::AttributeValue:
            loadValue(buffer, &mValue);
            break;
        case ChunkId::Texture:
            loadChild<Texture>(buffer, [this](Texture* texture) { addTexture(texture); });
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        buffer.closeChunk();
    }
}

void MaterialAttribute::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Attribute);
    writeStringChunk(buffer, ChunkId::Name, mName);
    // The colour sits in a chunk of its own inside the attribute, and is closed before the
    // textures so that they become its siblings, as loadChunk expects.
    buffer.openChunk(ChunkId::AttributeValue);
    writeValue(buffer, mValue);
    buffer.closeChunk();
    for (const Texture* texture : mTextures)
        texture->writeChunk(buffer);
    buffer.closeChunk();
}

} // namespace y3d
