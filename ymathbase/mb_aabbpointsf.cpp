/*
 * Re-boxes a transformed box and measures the sphere around one. A turned box usually comes out
 * larger than its contents need, so repeated transforms let it grow.
 */
#include "mb_aabbpointsf.h"

#include <cmath>

namespace MathBase {

void AABBpointsf::setTransformed(const AABBpointsf& box, const Matrix4x4Col& matrix) {
    const AABBpointsf source = box; // box may alias this
    bool first = true;
    for (int iz = 0; iz < 2; ++iz)
        for (int iy = 0; iy < 2; ++iy)
            for (int ix = 0; ix < 2; ++ix) {
                const Vector3f corner(ix ? source.max.x : source.min.x, iy ? source.max.y : source.min.y,
                                      iz ? source.max.z : source.min.z);
                const Vector3f p = matrix.transformPoint(corner);
                // includePoint() can only widen, so the first corner must replace the old bounds.
                if (first) {
                    min = p;
                    max = p;
                    first = false;
                } else {
                    includePoint(p);
                }
            }
}

float AABBpointsf::getMinSphereRadiusFromCenter() const {
    const Vector3f c = (min + max) * 0.5f;
    const float toMin = (min - c).lengthSquared();
    const float toMax = (max - c).lengthSquared();
    // For corners (0, 0, 0) and (2, 2, 1) both squares are 2.25, the radius 1.5.
    return std::sqrt(toMin > toMax ? toMin : toMax);
}

} // namespace MathBase
