/*
 * Keeps a material's name, two flags and an owned list of attributes, and converts them to and
 * from a material chunk. Loading adds to what the object already holds: attributes are appended,
 * while a name or flag item replaces the current value. An item absent from the chunk leaves its
 * field as it was.
 */
#include "y3d_material.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

Material::Material() : mShadeless(false), mSecondFlag(true) {
    clear();
}

Material::Material(const std::string& name) : Material() {
    // Has to follow the delegated constructor, because its clear() empties the name.
    mName = name;
}

Material::~Material() {
    clear();
}

void Material::clear() {
    mName.clear();
    mShadeless = false;
    mSecondFlag = true;
    for (Attribute* attribute : mAttributes)
        delete attribute;
    mAttributes.clear();
}

Material::Attribute* Material::addAttribute(Attribute* attribute) {
    // Guards the attribute while push_back may throw; release() then leaves the list as the sole
    // owner.
    std::unique_ptr<Attribute> owned(attribute);
    mAttributes.push_back(attribute);
    return owned.release();
}

Material::Attribute* Material::addAttribute(const std::string& name, const Color4f& value) {
    return addAttribute(new Attribute(name, value));
}

Material::Attribute* Material::getAttribute(const std::string& name) {
    // Searches in list order, so with two attributes of the same name the later one is never
    // returned.
    for (Attribute* attribute : mAttributes)
        if (attribute->mName == name)
            return attribute;
    return nullptr;
}

const Material::Attribute* Material::getAttribute(const std::string& name) const {
    return const_cast<Material*>(this)->getAttribute(name);
}

void Material::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::MaterialShadeless:
            // Only the byte 1 sets a flag; any other value, such as 2, clears it.
            mShadeless = loadByte(buffer) == 1;
            break;
        case ChunkId::MaterialSecondFlag:
            mSecondFlag = loadByte(buffer) == 1;
            break;
        case ChunkId::Attribute:
            loadChild<Attribute>(buffer, [this](Attribute* attribute) { addAttribute(attribute); });
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        buffer.closeChunk();
    }
}

void Material::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Material);
    writeStringChunk(buffer, ChunkId::Name, mName);
    // Both flags are written even when false, so loading does not depend on the defaults, which
    // differ: false here, true for the second flag.
    writeByteChunk(buffer, ChunkId::MaterialShadeless, mShadeless ? 1 : 0);
    writeByteChunk(buffer, ChunkId::MaterialSecondFlag, mSecondFlag ? 1 : 0);
    for (const Attribute* attribute : mAttributes)
        attribute->writeChunk(buffer);
    buffer.closeChunk();
}

} // namespace y3d
