/*
 * Moves a colour track between its chunk form and four independent float channels. Loading takes
 * the nested chunks in whatever order they come and picks the target by id; writing puts the
 * channels first and the packed base last.
 */
#include "y3d_trackcolor4f.h"

namespace y3d {

void TrackColor4f::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const uint16 id = buffer.openChunk()) {
        switch (id) {
        case kChannelR:
            mR.loadKeys(buffer);
            break;
        case kChannelG:
            mG.loadKeys(buffer);
            break;
        case kChannelB:
            mB.loadKeys(buffer);
            break;
        case kChannelA:
            mA.loadKeys(buffer);
            break;
        // Keys have one chunk per channel, but the four bases share this one.
        case kBaseID: {
            Color4f base;
            loadValue(buffer, &base);
            mR.mBaseValue = base.r;
            mG.mBaseValue = base.g;
            mB.mBaseValue = base.b;
            mA.mBaseValue = base.a;
            break;
        }
        default:
            break;
        }
        // Runs for ids that were passed over too, so each successful openChunk is paired with one
        // closeChunk.
        buffer.closeChunk();
    }
}

void TrackColor4f::writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const {
    buffer.openChunk(id);
    mR.writeChunk(buffer, kChannelR);
    mG.writeChunk(buffer, kChannelG);
    mB.writeChunk(buffer, kChannelB);
    mA.writeChunk(buffer, kChannelA);
    buffer.openChunk(kBaseID);
    writeValue(buffer, Color4f(mR.mBaseValue, mG.mBaseValue, mB.mBaseValue, mA.mBaseValue));
    buffer.closeChunk();
    buffer.closeChunk();
}

} // namespace y3d
