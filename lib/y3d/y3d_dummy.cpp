/*
 * Stores a scene node with no data of its own: the chunk carries the common node items alone, so
 * loadChunkItem ignores whatever id it is handed.
 */
#include "y3d_dummy.h"

#include "y3d_chunkid.h"

#include "cl_writebuffer.h"

namespace y3d {

Dummy::Dummy() {
    clear();
}

Dummy::Dummy(const std::string& name) : Dummy() {
    mName = name;
}

int Dummy::getType() const {
    return ChunkId::Dummy;
}

Dummy::~Dummy() {
    clear();
}

void Dummy::clear() {
    SceneNode::clear();
}

void Dummy::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Dummy);
    writeCommonChunk(buffer);
    buffer.closeChunk();
}

void Dummy::loadChunkItem(int, ChunkLib::ReadBuffer&) {}

} // namespace y3d
