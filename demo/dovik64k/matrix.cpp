/*
 * Changes an affine matrix in place by row operations, each equal to multiplying from the left, so
 * the step called last acts last on a point. The transforms then apply the result to points, or to
 * directions without the translation.
 */
#include "dovik64k/matrix.h"

#include <cmath>

namespace dovik64k {

void Matrix::reset() {
    for (int i = 0; i < 12; ++i)
        m[i] = 0.0f;
    m[0] = m[5] = m[10] = 1.0f;
}

// Both old values are read before either is written, as each new row needs both. For rotateZ by a
// quarter turn, identity rows 0 and 1 become (0, -1, 0) and (1, 0, 0), which takes (1, 0, 0) to
// (0, 1, 0).
void Matrix::mixRows(int a, int b, float c, float s, float signA, float signB) {
    float* ra = m + 4 * a;
    float* rb = m + 4 * b;
    for (int i = 0; i < 4; ++i) {
        const float oldA = ra[i];
        const float oldB = rb[i];
        ra[i] = c * oldA + signA * s * oldB;
        rb[i] = c * oldB + signB * s * oldA;
    }
}

// Row 1 = c row 1 + s row 2, row 2 = c row 2 - s row 1.
void Matrix::rotateX(float angle) {
    mixRows(1, 2, cosf(angle), sinf(angle), 1.0f, -1.0f);
}

// Row 0 = c row 0 + s row 2, row 2 = c row 2 - s row 0.
void Matrix::rotateY(float angle) {
    mixRows(0, 2, cosf(angle), sinf(angle), 1.0f, -1.0f);
}

// Row 0 = c row 0 - s row 1, row 1 = c row 1 + s row 0.
void Matrix::rotateZ(float angle) {
    mixRows(0, 1, cosf(angle), sinf(angle), -1.0f, 1.0f);
}

void Matrix::translate(float x, float y, float z) {
    m[3] += x;
    m[7] += y;
    m[11] += z;
}

void Matrix::scale(float x, float y, float z) {
    for (int i = 0; i < 4; ++i) {
        m[i] *= x;
        m[4 + i] *= y;
        m[8 + i] *= z;
    }
}

void Matrix::transform(const Point3D* source, Point3D* destination, int start, int count) const {
    for (int i = start; i < start + count; ++i) {
        // The copy lets source and destination be the same array.
        const Point3D p = source[i];
        destination[i].set(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                           m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                           m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    }
}

void Matrix::transform(Point3D& p) const {
    const Point3D q = p;
    p.set(m[0] * q.x + m[1] * q.y + m[2] * q.z, m[4] * q.x + m[5] * q.y + m[6] * q.z,
          m[8] * q.x + m[9] * q.y + m[10] * q.z);
}

} // namespace dovik64k
