/*
 * Owns the submeshes of a named mesh and converts them, with optional flags and bounding box, to
 * and from a mesh chunk. Items at their default are left out of the file, so a loader relies on
 * clear() having set the flags to 0 and the box to absent. Submeshes keep their list order through
 * writing and loading.
 */
#include "y3d_mesh.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"
#include "y3d_submesh.h"

#include <cstdio>

namespace y3d {

Mesh::Mesh() : mFlags(0), mHasBoundingBox(false) {
    clear();
}

Mesh::Mesh(const std::string& name) : Mesh() {
    // Assigned after the delegated constructor, since its clear() empties the name.
    mName = name;
}

Mesh::~Mesh() {
    clear();
}

void Mesh::clear() {
    for (Submesh* submesh : mSubmeshes)
        delete submesh;
    mSubmeshes.clear();
    mName.clear();
    mFlags = 0;
    mHasBoundingBox = false;
}

Submesh* Mesh::addSubmesh(Submesh* submesh) {
    // Holds the submesh until the list has it, so a failed append deletes it.
    std::unique_ptr<Submesh> owned(submesh);
    mSubmeshes.push_back(submesh);
    return owned.release();
}

Submesh* Mesh::addSubmesh(const std::string& material) {
    return addSubmesh(new Submesh(material));
}

void Mesh::setBoundingBox(const MathBase::AABBpointsf& box) {
    mBoundingBox = box;
    mHasBoundingBox = true;
}

void Mesh::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::MeshFlags:
            mFlags = loadByte(buffer);
            break;
        case ChunkId::BoundingBox:
            // The corners follow each other without chunks of their own, so they must be read in
            // the order writeChunk stores them: min, then max. The flag is set last, once both are
            // in.
            loadValue(buffer, &mBoundingBox.min);
            loadValue(buffer, &mBoundingBox.max);
            mHasBoundingBox = true;
            break;
        case ChunkId::Submesh:
            loadChild<Submesh>(buffer, [this](Submesh* submesh) { addSubmesh(submesh); });
            break;
        default:
            std::printf("mesh::Unknown chunk with ID=0x%X\n", id);
            break;
        }
        buffer.closeChunk();
    }
}

void Mesh::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Mesh);
    writeStringChunk(buffer, ChunkId::Name, mName);
    if (mFlags != 0)
        writeByteChunk(buffer, ChunkId::MeshFlags, mFlags);
    // Without a box the chunk is omitted altogether, because its mere presence makes loadChunk set
    // mHasBoundingBox.
    if (mHasBoundingBox) {
        buffer.openChunk(ChunkId::BoundingBox);
        writeValue(buffer, mBoundingBox.min);
        writeValue(buffer, mBoundingBox.max);
        buffer.closeChunk();
    }
    for (const Submesh* submesh : mSubmeshes)
        submesh->writeChunk(buffer);
    buffer.closeChunk();
}

} // namespace y3d
