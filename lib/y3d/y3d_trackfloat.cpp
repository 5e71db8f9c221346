/*
 * Stores one float channel as a chunk that holds its keys and its base value, and reads the two
 * back in either order, passing over other ids.
 */
#include "y3d_trackfloat.h"

namespace y3d {

void TrackFloat::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const uint16 id = buffer.openChunk()) {
        if (id == kChannelID) {
            mValue.loadKeys(buffer);
        } else if (id == kBaseID) {
            float base = 0.0f;
            loadValue(buffer, &base);
            mValue.mBaseValue = base;
        }
        buffer.closeChunk();
    }
}

void TrackFloat::writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const {
    buffer.openChunk(id);
    mValue.writeChunk(buffer, kChannelID);
    // The base is written whether or not the channel has keys.
    buffer.openChunk(kBaseID);
    writeValue(buffer, mValue.mBaseValue);
    buffer.closeChunk();
    buffer.closeChunk();
}

} // namespace y3d
