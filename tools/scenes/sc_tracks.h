#ifndef SC_TRACKS_H
#define SC_TRACKS_H

#include "y3d_trackblenderfloat.h"

#include "mb_vector3f.h"

#include <string>
#include <vector>

namespace y3d {
class Camera;
class Light;
class MeshInstance;
class SceneNode;
} // namespace y3d

namespace Scenes {

struct Key {
    float time;
    float value;
};

// Linear keys; handles a third of the way to the neighbours.
void setLinear(y3d::TrackBlenderFloat& channel, const std::vector<Key>& keys, int extrapolation);
// Bezier keys with handles along the slope through the neighbours (flat at the
// ends), so the motion eases in and out of the first and last key.
void setBezier(y3d::TrackBlenderFloat& channel, const std::vector<Key>& keys, int extrapolation);

// One point of a camera flight: where the eye is and what it looks at.
struct Shot {
    float time;
    MathBase::Vector3f eye;
    MathBase::Vector3f target;
};

// The Euler angles (x, 0, z; the modelling tool's axes) that turn a camera at
// eye to look at target with the horizon level.
MathBase::Vector3f lookAngles(const MathBase::Vector3f& eye, const MathBase::Vector3f& target);
// Bezier location and Euler rotation through the shots; headings are unwrapped
// so the camera never spins the long way round.
void setFlight(y3d::Camera& camera, const std::vector<Shot>& shots, int extrapolation);

// Unit scale, and the given place and Euler angles, as base values.
void place(y3d::SceneNode& node, const MathBase::Vector3f& location,
           const MathBase::Vector3f& angles = MathBase::Vector3f());
// A new mesh instance of mesh under parent, placed as place() does.
y3d::MeshInstance* instance(y3d::SceneNode& parent, const std::string& name, const std::string& mesh,
                            const MathBase::Vector3f& at, const MathBase::Vector3f& angles = MathBase::Vector3f());
// A new light under parent at at, of the given colour and reach, full energy.
y3d::Light* light(y3d::SceneNode& parent, const std::string& name, const MathBase::Vector3f& at, float r, float g,
                  float b, float distance);

} // namespace Scenes

#endif
