/*
 * Scales a point to length one in place; the assertion also stops a NaN length.
 */
#include "dovik64k/point3d.h"

#include "tn_assert.h"

#include <cmath>

namespace dovik64k {

void Point3D::normalize() {
    const float length = std::sqrt(x * x + y * y + z * z);
    TN_ASSERT_TEXT(length > 0.0f, "Point3D::normalize of a zero point");
    x /= length;
    y /= length;
    z /= length;
}

} // namespace dovik64k
