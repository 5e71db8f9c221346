/*
 * Fills animation channels with keys and hangs placed nodes under a parent. setLinear() and
 * setBezier() both end in setKeys(), which replaces a channel's keys and works out their handles.
 * setFlight() turns camera shots into five lists of keys, with lookAngles() giving the rotation,
 * and sends each through setBezier(). instance() and light() add a child and then place() it.
 */
#include "sc_tracks.h"

#include "y3d_camera.h"
#include "y3d_light.h"
#include "y3d_meshinstance.h"
#include "y3d_scenenode.h"

#include <cmath>

namespace Scenes {
namespace {

const float kPi = 3.14159265f;

void setKeys(y3d::TrackBlenderFloat& channel, const std::vector<Key>& keys, int interpolation,
             int extrapolation, bool smooth) {
    // Key times must rise strictly, as the slopes are divided by time differences.
    channel.mKeys.clear();
    channel.mInterpolation = interpolation;
    channel.mExtrapolation = extrapolation;
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        const Key& key = keys[i];
        // An end key has one neighbour only and uses that interval on both sides; a lone key takes
        // 1.
        const float before = i > 0 ? key.time - keys[i - 1].time : (n > 1 ? keys[1].time - key.time : 1.0f);
        const float after = i + 1 < n ? keys[i + 1].time - key.time : before;
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            // Both handles share this slope, so the curve has no kink at the key. For keys (0, 0),
            // (1, 2), (4, 8) the middle slope is 8 / 4 = 2, with handles at about (0.67, 1.33) and
            // (2, 4).
            slope = (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
        } else if (!smooth && n > 1) {
            slope = i > 0 ? (key.value - keys[i - 1].value) / before : (keys[1].value - key.value) / after;
        }
        y3d::TrackBlenderFloat::Key out;
        out.mTime = key.time;
        out.mValue = key.value;
        out.mLeftTime = key.time - before / 3.0f;
        out.mLeftValue = key.value - slope * before / 3.0f;
        out.mRightTime = key.time + after / 3.0f;
        out.mRightValue = key.value + slope * after / 3.0f;
        channel.mKeys.push_back(out);
    }
    // With no keys the channel ends up empty but keeps its earlier base value.
    if (!keys.empty())
        channel.mBaseValue = keys.front().value;
}

} // namespace

void setLinear(y3d::TrackBlenderFloat& channel, const std::vector<Key>& keys, int extrapolation) {
    setKeys(channel, keys, y3d::TrackBlenderFloat::InterpolationLinear, extrapolation, false);
}

void setBezier(y3d::TrackBlenderFloat& channel, const std::vector<Key>& keys, int extrapolation) {
    setKeys(channel, keys, y3d::TrackBlenderFloat::InterpolationBezier, extrapolation, true);
}

MathBase::Vector3f lookAngles(const MathBase::Vector3f& eye, const MathBase::Vector3f& target) {
    // Our y-up direction in the tool's z-up axes: (x, -z, y).
    const MathBase::Vector3f d = target - eye;
    const float bx = d.x, by = -d.z, bz = d.y;
    // Yaw 0 faces our -z. Pitch is measured from straight down: 0 looks down, pi / 2 is level and
    // pi looks up. A target at (0, 0, -1) from the eye gives yaw 0 and pitch pi / 2.
    const float yaw = std::atan2(-bx, by);
    const float pitch = std::atan2(std::sqrt(bx * bx + by * by), -bz);
    return MathBase::Vector3f(pitch, 0.0f, yaw);
}

void setFlight(y3d::Camera& camera, const std::vector<Shot>& shots, int extrapolation) {
    std::vector<Key> x, y, z, pitch, yaw;
    float previousYaw = 0.0f;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        const MathBase::Vector3f angles = lookAngles(shot.eye, shot.target);
        float heading = angles.z;
        if (i > 0) {
            // atan2 jumps by a full turn at pi. After a heading of 3.0, a new one of -3.0 differs
            // by -6 and becomes about 3.28, so the camera turns by 0.28 instead of nearly all the
            // way round.
            while (heading - previousYaw > kPi)
                heading -= 2 * kPi;
            while (heading - previousYaw < -kPi)
                heading += 2 * kPi;
        }
        // Keeps the unwrapped heading, so that several turns in one direction add up beyond pi.
        previousYaw = heading;
        x.push_back({shot.time, shot.eye.x});
        y.push_back({shot.time, shot.eye.y});
        z.push_back({shot.time, shot.eye.z});
        pitch.push_back({shot.time, angles.x});
        yaw.push_back({shot.time, heading});
    }
    setBezier(camera.mLocation.mX, x, extrapolation);
    setBezier(camera.mLocation.mY, y, extrapolation);
    setBezier(camera.mLocation.mZ, z, extrapolation);
    camera.mRotation.mEuler = true;
    setBezier(camera.mRotation.mX, pitch, extrapolation);
    // No roll: keys left from before would tilt the horizon, so they go along with the base value.
    camera.mRotation.mY.mKeys.clear();
    camera.mRotation.mY.mBaseValue = 0.0f;
    setBezier(camera.mRotation.mZ, yaw, extrapolation);
    camera.setScale(MathBase::Vector3f(1.0f, 1.0f, 1.0f));
}

void place(y3d::SceneNode& node, const MathBase::Vector3f& location, const MathBase::Vector3f& angles) {
    node.setLocation(location);
    node.setScale(MathBase::Vector3f(1.0f, 1.0f, 1.0f));
    node.setEulerRotation(angles);
}

y3d::MeshInstance* instance(y3d::SceneNode& parent, const std::string& name, const std::string& mesh,
                            const MathBase::Vector3f& at, const MathBase::Vector3f& angles) {
    y3d::MeshInstance* node = parent.addChild(new y3d::MeshInstance(name, mesh));
    place(*node, at, angles);
    return node;
}

y3d::Light* light(y3d::SceneNode& parent, const std::string& name, const MathBase::Vector3f& at, float r, float g,
                  float b, float distance) {
    y3d::Light* node = parent.addChild(new y3d::Light(name));
    place(*node, at);
    // Only base values are set here; the light gets no keys.
    node->mColor.mR.mBaseValue = r;
    node->mColor.mG.mBaseValue = g;
    node->mColor.mB.mBaseValue = b;
    node->mColor.mA.mBaseValue = 1.0f;
    node->mDistance.mValue.mBaseValue = distance;
    node->mEnergy.mValue.mBaseValue = 1.0f;
    return node;
}

} // namespace Scenes
