/*
 * Turns a camera's position, scale, rotation and lens into a view matrix, a projection matrix and
 * a clip-plane frustum, and loads the matrices into fixed-function GL. checkTracks() tests the
 * animation keys, while update() tests the values the camera holds now, since values between keys
 * can differ from those at them. applyProjection() and applyView() load what update() last stored,
 * so update() must run after a change and before them. Unusable values end in a Pelkar::Exception
 * naming the camera, ahead of the frustum being built.
 */
#include "pk_camera.h"

#include "pk_exception.h"
#include "pk_glextensions.h"

#include <cmath>

namespace Pelkar {
namespace {

const char* const kSource = "pk_camera";
const float kPi = 3.14159265358979f;
const double kTinyScale = 1e-10;

bool finite(float value) {
    return std::isfinite(value);
}

bool finiteMatrix(const MathBase::Matrix4x4Col& matrix) {
    for (float value : matrix.m)
        if (!finite(value))
            return false;
    return true;
}

// Negative scales pass, because the magnitude is compared. The limit keeps the 1 / scale in
// viewMatrix() finite: at 1e-10 it is 1e10, well within a float.
bool usableScale(float value) {
    return finite(value) && std::fabs(static_cast<double>(value)) > kTinyScale;
}

// The lens is an angle in radians. At 0 the projection would divide by a zero height, and at pi
// tan(lens / 2) has its pole, so both ends are excluded.
bool usableLens(float value) {
    return finite(value) && value > 0.0f && value < kPi;
}

// Every value a channel can take at a key, or its one base value: within range,
// and every time and handle finite.
template <class Predicate> bool channelValuesOk(const y3d::TrackBlenderFloat& channel, Predicate usable) {
    // With keys present the base value goes untested. Handles need only be finite, not in range,
    // so a curve may still leave the range between two keys; update() catches that at the time it
    // happens.
    if (channel.mKeys.empty())
        return usable(channel.mBaseValue);
    for (const y3d::TrackBlenderFloat::Key& key : channel.mKeys) {
        if (!usable(key.mValue) || !finite(key.mTime) || !finite(key.mLeftTime) || !finite(key.mLeftValue) ||
            !finite(key.mRightTime) || !finite(key.mRightValue))
            return false;
    }
    return true;
}

bool anyValue(float value) {
    return finite(value);
}

// Whether every clip plane of projection . view has a direction to normalise:
// a huge scale shrinks the view until the planes vanish, which the frustum
// takes for a programming error.
bool planesHaveDirection(const MathBase::Matrix4x4Col& projection, const MathBase::Matrix4x4Col& view) {
    const MathBase::Matrix4x4Col clip = projection * view;
    for (int k = 0; k < 3; ++k)
        for (float sign : {-1.0f, 1.0f}) {
            // Row 3 plus or minus row k of the clip matrix gives a pair of opposite planes. The
            // far plane is the weakest: with near 0.1 and far 500 its normal is about 0.0004 /
            // scale, so a uniform scale of 1e7 gives 4e-11 and is refused, though the side planes
            // are still near 1e-7.
            const MathBase::Vector3f normal(clip.get(3, 0) + sign * clip.get(k, 0),
                                            clip.get(3, 1) + sign * clip.get(k, 1),
                                            clip.get(3, 2) + sign * clip.get(k, 2));
            // Written as a negated comparison so that a NaN length is refused too.
            if (!(normal.length() > 1E-10f))
                return false;
        }
    return true;
}

} // namespace

// Euler tracks use three channels and leave mW unread. Quaternion channels are sampled
// independently, so the result is rarely of unit length and is normalised here: (1, 1, 0, 0) has
// length 1.414 and becomes (0.707, 0.707, 0, 0).
MathBase::Quatf evaluateRotation(const y3d::TrackQuatf& track, float time, const std::string& owner) {
    MathBase::Quatf q;
    if (track.mEuler) {
        q.fromBlenderEuler(
            MathBase::Vector3f(track.mX.getValue(time), track.mY.getValue(time), track.mZ.getValue(time)));
        return q;
    }
    // The wide type keeps the squares from overflowing; in float, a component above about 1.8e19
    // would already square to infinity.
    const long double w = track.mW.getValue(time);
    const long double x = track.mX.getValue(time);
    const long double y = track.mY.getValue(time);
    const long double z = track.mZ.getValue(time);
    const long double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (!(length > 1E-10L) || !std::isfinite(static_cast<double>(length)))
        throw Exception("The rotation of '%s' at time %f has no direction (length %Lg)!", owner.c_str(),
                        static_cast<double>(time), length);
    return MathBase::Quatf(static_cast<float>(w / length), static_cast<float>(x / length),
                           static_cast<float>(y / length), static_cast<float>(z / length));
}

// A NaN fails both comparisons and comes back unchanged; update() then refuses it.
float Camera::playableLens(float lens) {
    if (lens < kMinLens)
        return kMinLens;
    if (lens > kMaxLens)
        return kMaxLens;
    return lens;
}

// The lens starts at 0, which usableLens() refuses, so update() throws until a lens has been set.
Camera::Camera()
    : position(), scale(1.0f, 1.0f, 1.0f), rotation(), fov(0.0f), aspect(4.0f / 3.0f), near(0.1f),
      far(500.0f) {}

// Inverts the camera's placement T . R . S factor by factor, then adds a quarter turn about x. No
// scale component may be 0 and the rotation must have a length; update() checks both before
// calling.
MathBase::Matrix4x4Col Camera::viewMatrix(const MathBase::Vector3f& position, const MathBase::Vector3f& scale,
                                          const MathBase::Quatf& rotation) {
    const float angle = 1.5707964f;
    MathBase::Matrix4x4Col rx;
    rx.set(1, 1, std::cos(angle));
    rx.set(2, 2, std::cos(angle));
    rx.set(2, 1, std::sin(angle));
    rx.set(1, 2, -std::sin(angle));
    const MathBase::Matrix4x4Col inverseScale =
        MathBase::Matrix4x4Col::scale(MathBase::Vector3f(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z));
    MathBase::Quatf inverse = rotation;
    inverse.invert();
    MathBase::Matrix4x4Col inverseRotation;
    inverseRotation.setFromQuat(inverse);
    const MathBase::Matrix4x4Col inverseTranslation = MathBase::Matrix4x4Col::translation(-position);
    // The rightmost factor acts first: a point is moved, rotated, scaled, then turned. Swapping
    // scale and rotation would change the view whenever the scale is not uniform.
    return rx * inverseScale * inverseRotation * inverseTranslation;
}

MathBase::Matrix4x4Col Camera::projectionMatrix(float fov, float aspect, float near, float far) {
    MathBase::Matrix4x4Col p;
    if (!(far > near))
        return p;
    // fov is the full vertical angle, so half of it gives the top edge at the near plane. For fov
    // pi / 2 and aspect 4 / 3, m[5] is 1 and m[0] is 0.75.
    const float top = std::tan(fov * 0.5f) * near;
    const float bottom = -top;
    const float right = aspect * top;
    const float left = -right;
    for (float& value : p.m)
        value = 0.0f;
    p.m[0] = 2.0f * near / (right - left);
    p.m[5] = 2.0f * near / (top - bottom);
    p.m[8] = (right + left) / (right - left);
    p.m[9] = (top + bottom) / (top - bottom);
    p.m[10] = -(far + near) / (far - near);
    // Makes clip w the negated eye-space z, which gives the perspective division.
    p.m[11] = -1.0f;
    p.m[14] = -2.0f * far * near / (far - near);
    return p;
}

void Camera::update() {
    const bool valuesOk = usableScale(scale.x) && usableScale(scale.y) && usableScale(scale.z) &&
                          usableLens(fov) && finite(position.x) && finite(position.y) && finite(position.z) &&
                          finite(aspect) && finite(near) && finite(far) && finite(rotation.w) &&
                          finite(rotation.x) && finite(rotation.y) && finite(rotation.z) &&
                          rotation.norm2() > 1E-13f;
    // A throw here leaves the matrices and the frustum as they were; the later one comes after
    // both matrices have been replaced.
    if (!valuesOk)
        throw Exception("The camera '%s' has no usable view: scale (%g, %g, %g), lens %g!", name.c_str(),
                        static_cast<double>(scale.x), static_cast<double>(scale.y),
                        static_cast<double>(scale.z), static_cast<double>(fov));
    mMatCameraInv = viewMatrix(position, scale, rotation);
    if (far > near) {
        mMatProj = projectionMatrix(fov, aspect, near, far);
        // Finite inputs can still give infinite or NaN entries, for instance an aspect or near of
        // 0, so the results are tested before buildGL() normalises the planes.
        if (!finiteMatrix(mMatCameraInv) || !finiteMatrix(mMatProj) ||
            !planesHaveDirection(mMatProj, mMatCameraInv))
            throw Exception("The camera '%s' has no usable view!", name.c_str());
        frustum.buildGL(mMatProj, mMatCameraInv);
    } else {
        // Without a depth range there is no perspective: the projection becomes the identity and
        // the frustum holds no planes.
        mMatProj.setIdentity();
        frustum.count = 0;
    }
}

// Covers values at keys only. A quaternion of zero length passes here and is refused by
// evaluateRotation() when sampled; mW is tested even for an Euler track.
void Camera::checkTracks() const {
    const auto scaleOk = [](float value) { return usableScale(value); };
    const auto lensOk = [](float value) { return usableLens(value); };
    const bool ok =
        channelValuesOk(scaleTrack.mX, scaleOk) && channelValuesOk(scaleTrack.mY, scaleOk) &&
        channelValuesOk(scaleTrack.mZ, scaleOk) && channelValuesOk(lensTrack.mValue, lensOk) &&
        channelValuesOk(locationTrack.mX, anyValue) && channelValuesOk(locationTrack.mY, anyValue) &&
        channelValuesOk(locationTrack.mZ, anyValue) && channelValuesOk(rotationTrack.mW, anyValue) &&
        channelValuesOk(rotationTrack.mX, anyValue) && channelValuesOk(rotationTrack.mY, anyValue) &&
        channelValuesOk(rotationTrack.mZ, anyValue);
    if (!ok)
        throw Exception(
            "The camera '%s' cannot be used: its scale must stay away from 0, its lens between 0 and pi, "
            "and every value must be finite!",
            name.c_str());
}

void Camera::applyProjection() const {
    glMatrixMode(GL_PROJECTION);
    PK_GL_CHECK(kSource, "glMatrixMode(GL_PROJECTION)");
    glLoadMatrixf(mMatProj.m);
    PK_GL_CHECK(kSource, "glLoadMatrixf((GLfloat*)&mMatProj)");
    // Leaves the modelview matrix selected, so matrix calls that follow do not alter the
    // projection.
    glMatrixMode(GL_MODELVIEW);
    PK_GL_CHECK(kSource, "glMatrixMode(GL_MODELVIEW)");
}

void Camera::applyView() const {
    glMatrixMode(GL_MODELVIEW);
    PK_GL_CHECK(kSource, "glMatrixMode(GL_MODELVIEW)");
    glLoadMatrixf(mMatCameraInv.m);
    PK_GL_CHECK(kSource, "glLoadMatrixf((GLfloat*)&mMatCameraInv)");
}

} // namespace Pelkar
