#ifndef DOVIK64K_POLYGON_H
#define DOVIK64K_POLYGON_H

#include "dovik64k/point3d.h"

namespace dovik64k {

class Polyhedron;

// One face of a Polyhedron: indices into its points, drawn as one triangle
// strip. The normals the mesh draws with live in the mesh, not here.
class qPolygon {
public:
    qPolygon() : indices(nullptr), count(0) {}
    ~qPolygon() { delete[] indices; }
    qPolygon(const qPolygon&) = delete;
    qPolygon& operator=(const qPolygon&) = delete;

    // The unit normal of the plane through the face's first three points,
    // (p0 - p1) x (p0 - p2); they must not be collinear.
    Point3D getNormal(const Polyhedron* mesh) const;

    int* indices; // owned
    int count;
    Point3D normal;
};

} // namespace dovik64k

#endif
