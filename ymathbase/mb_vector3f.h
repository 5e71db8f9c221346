/*
 * Three-component float arithmetic for points, directions and normals. The binary operators return
 * new vectors, while the compound ones and normalize change the object in place. normalize relies
 * on length, which relies on lengthSquared, so a change to the sum of squares reaches all three.
 */
#ifndef MB_VECTOR3F_H
#define MB_VECTOR3F_H

#include "mb_assert.h"

#include <cmath>

namespace MathBase {

struct Vector3f {
    float x;
    float y;
    float z;

    Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3f(float px, float py, float pz) : x(px), y(py), z(pz) {}

    Vector3f operator+(const Vector3f& o) const { return Vector3f(x + o.x, y + o.y, z + o.z); }
    Vector3f operator-(const Vector3f& o) const { return Vector3f(x - o.x, y - o.y, z - o.z); }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }
    Vector3f operator/(float s) const { return Vector3f(x / s, y / s, z / s); }
    Vector3f& operator+=(const Vector3f& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3f& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vector3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3f& o) const { return !(*this == o); }

    float dot(const Vector3f& o) const { return x * o.x + y * o.y + z * o.z; }
    // The operand order matters: x cross y gives +z, and swapping the two flips the sign.
    Vector3f cross(const Vector3f& o) const {
        return Vector3f(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }

    // A zero (or not-a-number) length has no direction; callers that take
    // vectors from files check the length themselves and report the file.
    void normalize() {
        // Taken once, before x changes; recomputing it between the divisions would scale y and z
        // by a different length.
        const float length = this->length();
        // Asked as "greater than" because a comparison with NaN is false, so a NaN length stops
        // here too instead of spreading into the components.
        MB_ASSERT_TEXT(length > 1E-10, "length>1E-10");
        x /= length;
        y /= length;
        z /= length;
    }
};

inline Vector3f operator*(float s, const Vector3f& v) {
    return v * s;
}

} // namespace MathBase

#endif
