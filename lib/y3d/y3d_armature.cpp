#include "y3d_armature.h"

#include "y3d_chunkid.h"

#include "cl_writebuffer.h"

#include <cstdio>

namespace y3d {

Armature::Armature() {
    clear();
}

Armature::Armature(const std::string& name) : Armature() {
    mName = name;
}

int Armature::getType() const {
    return ChunkId::Armature;
}

Armature::~Armature() {
    clear();
}

void Armature::clear() {
    SceneNode::clear();
}

void Armature::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Armature);
    mRootBone.writeChunk(buffer);
    writeCommonChunk(buffer);
    buffer.closeChunk();
}

// A second root-bone item reads into the same root bone: its name is appended
// and its children follow the ones read before.
void Armature::loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) {
    loadTreeItem(id, buffer, nullptr);
}

void Armature::loadTreeItem(int id, ChunkLib::ReadBuffer& buffer, TreeCuts* cuts) {
    if (id != ChunkId::Bone)
        return;
    std::printf("  rootbone\n");
    mRootBone.loadChunk(buffer, 0, cuts);
}

} // namespace y3d
