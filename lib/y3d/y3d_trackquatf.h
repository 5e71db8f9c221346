#ifndef Y3D_TRACKQUATF_H
#define Y3D_TRACKQUATF_H

#include "y3d_trackblenderfloat.h"

namespace y3d {

// An animated rotation: four quaternion channels w, x, y, z, or in Euler mode
// three angles in radians on x, y and z (w unused) that the user turns into a
// quaternion with MathBase::Quatf::fromBlenderEuler.
class TrackQuatf {
public:
    static const uint16 kChannelW = 0xFB00;
    static const uint16 kChannelX = 0xFB10;
    static const uint16 kChannelY = 0xFB20;
    static const uint16 kChannelZ = 0xFB30;
    static const uint16 kEulerBaseID = 0xF006;
    static const uint16 kQuatBaseID = 0xF007;

    // The identity, in quaternion mode.
    TrackQuatf();

    // Reads the items of the track chunk the caller has opened; the caller closes
    // it. Throws y3d::Exception for a base quaternion too short to normalise.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const;
    // Whether the rotation cannot change over time.
    bool isStatic() const;
    // Quaternion mode: q, normalised, becomes the bases of w, x, y and z. Throws
    // y3d::Exception when q has no direction (length 1e-10 or less, infinite or not a
    // number).
    void setBaseValue(const MathBase::Quatf& q);

    bool mEuler;
    TrackBlenderFloat mW;
    TrackBlenderFloat mX;
    TrackBlenderFloat mY;
    TrackBlenderFloat mZ;
};

} // namespace y3d

#endif
