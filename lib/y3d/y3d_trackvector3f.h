#ifndef Y3D_TRACKVECTOR3F_H
#define Y3D_TRACKVECTOR3F_H

#include "y3d_trackblenderfloat.h"

namespace y3d {

// Three animated floats (a node's location or scale).
class TrackVector3f {
public:
    static const uint16 kChannelX = 0xFB10;
    static const uint16 kChannelY = 0xFB20;
    static const uint16 kChannelZ = 0xFB30;
    static const uint16 kBaseID = 0xF006;

    // Reads the items of the track chunk the caller has opened; the caller closes it.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const;
    MathBase::Vector3f getValue(float time) const {
        return MathBase::Vector3f(mX.getValue(time), mY.getValue(time), mZ.getValue(time));
    }

    TrackBlenderFloat mX;
    TrackBlenderFloat mY;
    TrackBlenderFloat mZ;
};

} // namespace y3d

#endif
