/*
 * Loads, stores and normalises a rotation track whose channels mean either quaternion components
 * or Euler angles. The mode is not stored as a flag: the id of the base chunk carries it, so
 * loading sets the mode when it meets that chunk. Quaternion bases pass through setBaseValue and
 * end up with unit length, while angles are stored as read.
 */
#include "y3d_trackquatf.h"

#include "y3d_exception.h"

#include <cmath>

namespace y3d {

TrackQuatf::TrackQuatf() : mEuler(false) {
    mW.mBaseValue = 1.0f;
}

void TrackQuatf::setBaseValue(const MathBase::Quatf& q) {
    // One length, in double, serves the test and the division, so a quaternion
    // that passes can never trip the math library's own assertion.
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // A squared float is at most about 1.2e77, well inside double, so finite components give a
    // finite length. For (0, 0, 3, 4) it is 5, and the stored bases are 0, 0, 0.6 and 0.8.
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    // An infinite length has no direction either: dividing by it gives no number.
    if (!(length > 1e-10) || !std::isfinite(length)) {
        // The negated comparison brings a NaN length here as well. Nothing is stored yet, so the
        // old bases survive the throw.
        throw Exception("Rotation base (%g, %g, %g, %g) has no direction and cannot be normalised", w, x, y,
                        z);
    }
    mW.mBaseValue = static_cast<float>(w / length);
    mX.mBaseValue = static_cast<float>(x / length);
    mY.mBaseValue = static_cast<float>(y / length);
    mZ.mBaseValue = static_cast<float>(z / length);
}

void TrackQuatf::loadChunk(ChunkLib::ReadBuffer& buffer) {
    // Holds unless an Euler base turns up; if both kinds of base are present, the last one read
    // decides.
    mEuler = false;
    while (const uint16 id = buffer.openChunk()) {
        switch (id) {
        case kEulerBaseID: {
            MathBase::Vector3f angles(0.0f, 0.0f, 0.0f);
            loadValue(buffer, &angles);
            mEuler = true;
            mX.mBaseValue = angles.x;
            mY.mBaseValue = angles.y;
            mZ.mBaseValue = angles.z;
            break;
        }
        case kQuatBaseID: {
            // Components that a short chunk lacks keep the identity's values.
            MathBase::Quatf base(1.0f, 0.0f, 0.0f, 0.0f);
            loadValue(buffer, &base);
            mEuler = false;
            setBaseValue(base);
            break;
        }
        case kChannelW:
            mW.loadKeys(buffer);
            break;
        case kChannelX:
            mX.loadKeys(buffer);
            break;
        case kChannelY:
            mY.loadKeys(buffer);
            break;
        case kChannelZ:
            mZ.loadKeys(buffer);
            break;
        default:
            break;
        }
        buffer.closeChunk();
    }
}

void TrackQuatf::writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const {
    buffer.openChunk(id);
    // Keys on w play no part in Euler mode and are not written.
    if (!mEuler) {
        mW.writeChunk(buffer, kChannelW);
    }
    mX.writeChunk(buffer, kChannelX);
    mY.writeChunk(buffer, kChannelY);
    mZ.writeChunk(buffer, kChannelZ);
    if (mEuler) {
        buffer.openChunk(kEulerBaseID);
        writeValue(buffer, MathBase::Vector3f(mX.mBaseValue, mY.mBaseValue, mZ.mBaseValue));
    } else {
        buffer.openChunk(kQuatBaseID);
        writeValue(buffer, MathBase::Quatf(mW.mBaseValue, mX.mBaseValue, mY.mBaseValue, mZ.mBaseValue));
    }
    buffer.closeChunk();
    buffer.closeChunk();
}

bool TrackQuatf::isStatic() const {
    const bool angles = mX.isConstant() && mY.isConstant() && mZ.isConstant();
    return mEuler ? angles : angles && mW.isConstant();
}

} // namespace y3d
