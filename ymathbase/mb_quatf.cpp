#include "mb_quatf.h"

#include <cmath>

namespace MathBase {

void Quatf::fromBlenderEuler(const Vector3f& e) {
    const float cx = std::cos(e.x / 2.0f);
    const float sx = std::sin(e.x / 2.0f);
    const float cy = std::cos(e.y / 2.0f);
    const float sy = std::sin(e.y / 2.0f);
    const float cz = std::cos(e.z / 2.0f);
    const float sz = std::sin(e.z / 2.0f);

    // qz * qy * qx in the tool's axes.
    const float W = cx * cy * cz + sx * sy * sz;
    const float X = sx * cy * cz - cx * sy * sz;
    const float Y = cx * sy * cz + sx * cy * sz;
    const float Z = cx * cy * sz - sx * sy * cz;

    // Z-up to Y-up: the tool's Z becomes our Y, its Y our -Z.
    w = W;
    x = X;
    y = Z;
    z = -Y;
}

} // namespace MathBase
