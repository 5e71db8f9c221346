/*
 * Computes a face's unit normal from its first three corners; further corners do not count.
 */
#include "dovik64k/polygon.h"

#include "dovik64k/polyhedron.h"
#include "tn_assert.h"

#include <cmath>

namespace dovik64k {

Point3D qPolygon::getNormal(const Polyhedron* mesh) const {
    TN_ASSERT(count >= 3);
    const Point3D& p0 = mesh->points[indices[0]];
    const Point3D a = p0 - mesh->points[indices[1]];
    const Point3D b = p0 - mesh->points[indices[2]];
    // For corners (0, 0, 0), (1, 0, 0), (0, 1, 0) this gives (0, 0, 1): the normal faces the side
    // that sees them counter-clockwise.
    const Point3D n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const float length = std::sqrt(powf(n.x, 2.0f) + powf(n.y, 2.0f) + powf(n.z, 2.0f));
    TN_ASSERT_TEXT(length > 0.0f, "qPolygon::getNormal of collinear points");
    return Point3D(n.x / length, n.y / length, n.z / length);
}

} // namespace dovik64k
