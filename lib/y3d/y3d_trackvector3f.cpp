/*
 * Moves a three-component track between its chunk form and one float channel per axis, choosing
 * the target of each nested chunk by its id, so their order does not matter when loading.
 */
#include "y3d_trackvector3f.h"

namespace y3d {

void TrackVector3f::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const uint16 id = buffer.openChunk()) {
        switch (id) {
        case kChannelX:
            mX.loadKeys(buffer);
            break;
        case kChannelY:
            mY.loadKeys(buffer);
            break;
        case kChannelZ:
            mZ.loadKeys(buffer);
            break;
        case kBaseID: {
            // Components that a short chunk lacks become zero; they do not keep the base the
            // channel had before.
            MathBase::Vector3f base(0.0f, 0.0f, 0.0f);
            loadValue(buffer, &base);
            mX.mBaseValue = base.x;
            mY.mBaseValue = base.y;
            mZ.mBaseValue = base.z;
            break;
        }
        default:
            break;
        }
        buffer.closeChunk();
    }
}

void TrackVector3f::writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const {
    buffer.openChunk(id);
    mX.writeChunk(buffer, kChannelX);
    mY.writeChunk(buffer, kChannelY);
    mZ.writeChunk(buffer, kChannelZ);
    // Follows the keys and is written even when all three axes have them.
    buffer.openChunk(kBaseID);
    writeValue(buffer, MathBase::Vector3f(mX.mBaseValue, mY.mBaseValue, mZ.mBaseValue));
    buffer.closeChunk();
    buffer.closeChunk();
}

} // namespace y3d
