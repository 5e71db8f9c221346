/*
 * Stores which mesh a node shows and which material name each submesh index uses, and converts
 * both to and from a chunk that ends with the common node items. Meshes and materials are kept as
 * names, not pointers, so nothing here checks that they exist.
 */
#include "y3d_meshinstance.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

const std::string emptyString;

MeshInstance::MeshInstance() {
    clear();
}

MeshInstance::MeshInstance(const std::string& name, const std::string& meshName) : MeshInstance() {
    mName = name;
    mMeshName = meshName;
}

int MeshInstance::getType() const {
    return ChunkId::MeshInstance;
}

MeshInstance::~MeshInstance() {
    clear();
}

void MeshInstance::clear() {
    SceneNode::clear();
    mMaterialNames.clear();
    mMeshName.clear();
}

const std::string& MeshInstance::getMaterialReference(int submesh) const {
    const auto found = mMaterialNames.find(submesh);
    // Both branches are const strings that outlive the call, so no temporary is made; a literal
    // here would return a dangling reference.
    return found == mMaterialNames.end() ? emptyString : found->second;
}

void MeshInstance::setMaterialReference(int submesh, const std::string& material) {
    mMaterialNames[submesh] = material;
}

void MeshInstance::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::MeshInstance);
    writeStringChunk(buffer, ChunkId::MeshName, mMeshName);
    for (const auto& entry : mMaterialNames) {
        buffer.openChunk(ChunkId::MeshInstanceMaterial);
        // The index comes first and the name after it in the same chunk; loadChunkItem has to read
        // them in this order.
        buffer.write(entry.first);
        writeValue(buffer, entry.second);
        buffer.closeChunk();
    }
    writeCommonChunk(buffer);
    buffer.closeChunk();
}

void MeshInstance::loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) {
    switch (id) {
    case ChunkId::MeshName:
        loadValue(buffer, &mMeshName);
        break;
    case ChunkId::MeshInstanceMaterial: {
        int submesh = 0;
        buffer.read(submesh);
        std::string material;
        loadValue(buffer, &material);
        // A repeated index overwrites: of two items for submesh 2, the later name stays.
        mMaterialNames[submesh] = material;
        break;
    }
    default:
        std::printf("meshinstance::loadchunkitem::unknown 0x%X\n", id);
        break;
    }
}

} // namespace y3d
