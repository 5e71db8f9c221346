#ifndef PK_CAMERA_H
#define PK_CAMERA_H

#include "y3d_trackfloat.h"
#include "y3d_trackquatf.h"
#include "y3d_trackvector3f.h"

#include "mb_frustum.h"
#include "mb_matrix4x4col.h"
#include "mb_quatf.h"
#include "mb_vector3f.h"

#include <string>

namespace Pelkar {

// A camera of the scene player: its animated placement and lens, and the view,
// projection and clip planes made from them.
class Camera {
public:
    Camera();

    // View, projection and frustum from the current values. Values that make
    // no view (a scale component within 1e-10 of 0, a field of view outside
    // (0, pi), anything not finite) throw Pelkar::Exception naming the camera.
    void update();
    void applyProjection() const;
    void applyView() const;

    // Pelkar::Exception naming the camera when the tracks can reach values that
    // make no view: a scale channel value within 1e-10 of 0, a lens key outside
    // (0, pi), or any value or time that is not finite. The engine checks the
    // camera it plays with, when it makes it active.
    void checkTracks() const;

    // Between keys that all lie inside (0, pi) a Bezier lens curve can still
    // swing out of the range: while playing, such a lens is held at the nearest
    // of these bounds, a hair inside it, instead of ending the demo. NaN stays
    // NaN, for update to refuse.
    static constexpr float kMinLens = 1e-4f;
    static constexpr float kMaxLens = 3.1415f;
    static float playableLens(float lens);

    // Rx(+pi/2) . S^-1 . R^-1 . T^-1.
    static MathBase::Matrix4x4Col viewMatrix(const MathBase::Vector3f& position,
                                             const MathBase::Vector3f& scale,
                                             const MathBase::Quatf& rotation);
    // The glFrustum matrix of the symmetric frustum; the identity when far <= near.
    static MathBase::Matrix4x4Col projectionMatrix(float fov, float aspect, float near, float far);

    MathBase::Vector3f position;
    MathBase::Vector3f scale;
    MathBase::Quatf rotation;
    float fov;
    float aspect;
    float near;
    float far;
    MathBase::Frustum frustum;
    MathBase::Matrix4x4Col mMatCameraInv;
    MathBase::Matrix4x4Col mMatProj;
    std::string name;
    y3d::TrackVector3f locationTrack;
    y3d::TrackVector3f scaleTrack;
    y3d::TrackQuatf rotationTrack;
    y3d::TrackFloat lensTrack;
};

// The rotation a track gives at time t: Euler angles, or a quaternion
// normalised; one of length 1e-10 or less throws Pelkar::Exception naming owner.
MathBase::Quatf evaluateRotation(const y3d::TrackQuatf& track, float time, const std::string& owner);

} // namespace Pelkar

#endif
