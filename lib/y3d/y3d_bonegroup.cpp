/*
 * Keeps a name with a list of vertex weights and moves both to and from a chunk. loadChunk expects
 * the group's chunk to be open already, while writeChunk opens and closes it itself.
 */
#include "y3d_bonegroup.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

BoneGroup::BoneGroup() {
    clear();
}

BoneGroup::BoneGroup(const std::string& name) : BoneGroup() {
    mName = name;
}

BoneGroup::~BoneGroup() {
    clear();
}

void BoneGroup::clear() {
    mWeights.clear();
}

void BoneGroup::addWeight(unsigned int vertex, float weight) {
    BoneGroupWeight entry;
    entry.mVertex = vertex;
    entry.mWeight = weight;
    mWeights.push_back(entry);
}

void BoneGroup::loadChunk(ChunkLib::ReadBuffer& buffer) {
    // An id of 0 ends the loop, so the items may come in any order or be absent.
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::BoneGroupWeights:
            mWeights.loadChunk(buffer);
            break;
        case ChunkId::Name:
            loadValue(buffer, &mName);
            std::printf("    bonegroup::%s\n", mName.c_str());
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        // Reached for unknown ids too, so each opened item is closed before the next is opened.
        buffer.closeChunk();
    }
}

void BoneGroup::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::BoneGroup);
    writeStringChunk(buffer, ChunkId::Name, mName);
    mWeights.writeChunk(buffer, ChunkId::BoneGroupWeights);
    buffer.closeChunk();
}

} // namespace y3d
