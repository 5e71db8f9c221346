#ifndef MB_FRUSTUM_H
#define MB_FRUSTUM_H

#include "mb_matrix4x4col.h"
#include "mb_planef.h"

namespace MathBase {

// Clip planes facing inward. count says how many of planes[] are valid,
// from the front.
struct Frustum {
    enum PlaneIndex { Right = 0, Left = 1, Top = 2, Bottom = 3, Near = 4, Far = 5 };

    int count;
    Planef planes[6];

    Frustum() : count(0) {}

    // All six planes of projection * view, each normalised.
    void buildGL(const Matrix4x4Col& projection, const Matrix4x4Col& view);
    // The same without the far plane (count 5); the far slot is left alone.
    void buildGLInfinite(const Matrix4x4Col& projection, const Matrix4x4Col& view);

private:
    void buildSides(const Matrix4x4Col& clip);
};

} // namespace MathBase

#endif
