#ifndef MB_QUATF_H
#define MB_QUATF_H

#include "mb_assert.h"
#include "mb_vector3f.h"

#include <cmath>

namespace MathBase {

// A rotation, scalar part first.
struct Quatf {
    float w;
    float x;
    float y;
    float z;

    Quatf() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}
    Quatf(float pw, float px, float py, float pz) : w(pw), x(px), y(py), z(pz) {}

    bool operator==(const Quatf& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Quatf& o) const { return !(*this == o); }

    // Hamilton product: (*this * o) applies o first.
    Quatf operator*(const Quatf& o) const {
        return Quatf(w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                     w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w);
    }

    float norm2() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(w * w + x * x + y * y + z * z); }

    void normalize() {
        const float length = this->length();
        MB_ASSERT_TEXT(length > 1E-10, "length>1E-10");
        w /= length;
        x /= length;
        y /= length;
        z /= length;
    }

    // Conjugate over the squared norm, so it also inverts a quaternion that
    // is not of unit length.
    void invert() {
        const float norm2 = this->norm2();
        MB_ASSERT_TEXT(norm2 > 1E-13, "norm2>1E-13");
        w = w / norm2;
        x = -x / norm2;
        y = -y / norm2;
        z = -z / norm2;
    }

    // Euler angles (radians) in the Z-up axes of the modelling tool, applied
    // X first, then Y, then Z; stored in the demo's Y-up axes.
    void fromBlenderEuler(const Vector3f& e);
};

} // namespace MathBase

#endif
