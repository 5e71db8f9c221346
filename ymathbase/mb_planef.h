#ifndef MB_PLANEF_H
#define MB_PLANEF_H

#include "mb_assert.h"
#include "mb_vector3f.h"

namespace MathBase {

// The plane normal . p + d = 0; points with normal . p + d > 0 lie on the
// inner (positive) side.
struct Planef {
    Vector3f normal;
    float d;

    Planef() : normal(), d(0.0f) {}
    Planef(const Vector3f& n, float pd) : normal(n), d(pd) {}
    Planef(float nx, float ny, float nz, float pd) : normal(nx, ny, nz), d(pd) {}

    // Signed distance, in units of the normal's length.
    float distance(const Vector3f& p) const { return normal.dot(p) + d; }

    // Scales the plane to a unit normal. A plane through the origin (d = 0)
    // is a valid plane; only a vanishing normal is a contract breach. The
    // text is the one the check has always printed.
    void normalize() {
        const float l = normal.length();
        MB_ASSERT_TEXT(l > 1E-10, "d>1E-10");
        normal.x /= l;
        normal.y /= l;
        normal.z /= l;
        d /= l;
    }
};

} // namespace MathBase

#endif
