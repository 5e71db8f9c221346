#ifndef MB_AABBPOINTSF_H
#define MB_AABBPOINTSF_H

#include "mb_matrix4x4col.h"
#include "mb_vector3f.h"

namespace MathBase {

// Axis-aligned box by its two corners.
struct AABBpointsf {
    Vector3f min;
    Vector3f max;

    AABBpointsf() : min(), max() {}
    AABBpointsf(const Vector3f& pmin, const Vector3f& pmax) : min(pmin), max(pmax) {}

    // Widens each component on its own.
    void includePoint(const Vector3f& p) {
        if (min.x > p.x)
            min.x = p.x;
        if (min.y > p.y)
            min.y = p.y;
        if (min.z > p.z)
            min.z = p.z;
        if (p.x > max.x)
            max.x = p.x;
        if (p.y > max.y)
            max.y = p.y;
        if (p.z > max.z)
            max.z = p.z;
    }

    Vector3f getCenter() const { return (min + max) * 0.5f; }

    // The bounds of box's eight corners transformed as points by matrix.
    // box may be this box itself.
    void setTransformed(const AABBpointsf& box, const Matrix4x4Col& matrix);

    // Half the diagonal: the smallest sphere about the centre that holds the box.
    float getMinSphereRadiusFromCenter() const;
};

} // namespace MathBase

#endif
