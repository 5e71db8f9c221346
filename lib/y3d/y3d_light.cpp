/*
 * Resets, writes and reads a light node: its own items are three animated tracks and a flag byte,
 * followed in the file by the items common to nodes. loadChunkItem gets the id of an item that is
 * already open and reads just its content.
 */
#include "y3d_light.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

Light::Light() : mFlag(false) {
    clear();
}

Light::Light(const std::string& name) : Light() {
    // Set after the delegated constructor, whose clear() would reset it.
    mName = name;
}

int Light::getType() const {
    return ChunkId::Light;
}

Light::~Light() {
    clear();
}

void Light::clear() {
    // The qualified call picks the base version; a plain clear() would call this method again
    // without end.
    SceneNode::clear();
    mFlag = false;
    mDistance = TrackFloat();
    mEnergy = TrackFloat();
    mColor = TrackColor4f();
    mColor.mR.mBaseValue = 1.0f;
    mColor.mG.mBaseValue = 1.0f;
    mColor.mB.mBaseValue = 1.0f;
    mColor.mA.mBaseValue = 1.0f;
}

void Light::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Light);
    mColor.writeChunk(buffer, ChunkId::LightColor);
    mEnergy.writeChunk(buffer, ChunkId::LightEnergy);
    mDistance.writeChunk(buffer, ChunkId::LightDistance);
    writeByteChunk(buffer, ChunkId::LightFlag, mFlag ? 1 : 0);
    writeCommonChunk(buffer);
    buffer.closeChunk();
}

void Light::loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) {
    switch (id) {
    case ChunkId::LightFlag:
        // Only the byte 1 means true; 0 or 2 loads as false.
        mFlag = loadByte(buffer) == 1;
        break;
    case ChunkId::LightDistance:
        mDistance.loadChunk(buffer);
        break;
    case ChunkId::LightEnergy:
        mEnergy.loadChunk(buffer);
        break;
    case ChunkId::LightColor:
        mColor.loadChunk(buffer);
        break;
    default:
        std::printf("light::loadchunkitem::unknown 0x%X\n", id);
        break;
    }
}

} // namespace y3d
