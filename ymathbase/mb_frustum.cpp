/*
 * Reads the view planes straight out of projection * view. A point is inside when -w <= x, y, z <=
 * w in clip space, and each of those bounds is the last row plus or minus another row. Both public
 * builders go through buildSides(), and only buildGL() adds the far plane.
 */
#include "mb_frustum.h"

namespace MathBase {

namespace {

// row3 + sign * row(k) of the clip matrix, as (normal, d).
Planef rowCombination(const Matrix4x4Col& clip, int k, float sign) {
    return Planef(clip.get(3, 0) + sign * clip.get(k, 0), clip.get(3, 1) + sign * clip.get(k, 1),
                  clip.get(3, 2) + sign * clip.get(k, 2), clip.get(3, 3) + sign * clip.get(k, 3));
}

Matrix4x4Col clipMatrix(const Matrix4x4Col& projection, const Matrix4x4Col& view) {
    Matrix4x4Col clip = projection;
    clip.multiplyFromRight(view);
    return clip;
}

} // namespace

void Frustum::buildSides(const Matrix4x4Col& clip) {
    // x <= w means w - x >= 0, hence the minus sign for Right and the plus for Left.
    planes[Right] = rowCombination(clip, 0, -1.0f);
    planes[Left] = rowCombination(clip, 0, 1.0f);
    planes[Top] = rowCombination(clip, 1, -1.0f);
    planes[Bottom] = rowCombination(clip, 1, 1.0f);
    planes[Near] = rowCombination(clip, 2, 1.0f);
    // Relies on Right to Near being numbered 0 to 4 without a gap.
    for (int i = Right; i <= Near; ++i)
        planes[i].normalize();
}

void Frustum::buildGL(const Matrix4x4Col& projection, const Matrix4x4Col& view) {
    const Matrix4x4Col clip = clipMatrix(projection, view);
    buildSides(clip);
    planes[Far] = rowCombination(clip, 2, -1.0f);
    planes[Far].normalize();
    count = 6;
}

void Frustum::buildGLInfinite(const Matrix4x4Col& projection, const Matrix4x4Col& view) {
    buildSides(clipMatrix(projection, view));
    count = 5;
}

} // namespace MathBase
