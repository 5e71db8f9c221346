#ifndef Y3D_TRACKCOLOR4F_H
#define Y3D_TRACKCOLOR4F_H

#include "y3d_trackblenderfloat.h"

namespace y3d {

// Four animated floats r, g, b, a (a light's colour).
class TrackColor4f {
public:
    static const uint16 kChannelR = 0xFB00;
    static const uint16 kChannelG = 0xFB10;
    static const uint16 kChannelB = 0xFB20;
    static const uint16 kChannelA = 0xFB30;
    static const uint16 kBaseID = 0xF007;

    // Reads the items of the track chunk the caller has opened; the caller closes it.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const;
    Color4f getValue(float time) const {
        return Color4f(mR.getValue(time), mG.getValue(time), mB.getValue(time), mA.getValue(time));
    }

    TrackBlenderFloat mR;
    TrackBlenderFloat mG;
    TrackBlenderFloat mB;
    TrackBlenderFloat mA;
};

} // namespace y3d

#endif
