#ifndef PK_LIGHT_H
#define PK_LIGHT_H

#include "y3d_trackcolor4f.h"
#include "y3d_trackfloat.h"
#include "y3d_trackvector3f.h"

#include "mb_matrix4x4col.h"
#include "mb_vector3f.h"

#include <string>

namespace Pelkar {

// A positional light with animated colour and fall-off distance.
class Light {
public:
    Light();

    // Sets GL light lightID (GL_LIGHT0 + i) from the current values; the caller
    // keeps the modelview at the identity, so the position goes in as eye space.
    void activate(int lightID, const MathBase::Matrix4x4Col& view) const;

    // 1 / distance; a distance of 0 or less (or not finite) gives no fall-off.
    static float linearAttenuation(float distance);

    MathBase::Vector3f position;
    float mColor[4];
    float mAmbient[4];
    float distance;
    float energy;
    std::string name;
    y3d::TrackVector3f locationTrack;
    y3d::TrackColor4f colorTrack;
    y3d::TrackFloat distanceTrack;
    y3d::TrackFloat energyTrack;
};

} // namespace Pelkar

#endif
