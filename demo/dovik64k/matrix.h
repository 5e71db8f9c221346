#ifndef DOVIK64K_MATRIX_H
#define DOVIK64K_MATRIX_H

#include "dovik64k/point3d.h"

namespace dovik64k {

// A 3 x 4 affine matrix stored row by row: m[0..3] is row 0, m[4..7] row 1,
// m[8..11] row 2; m[3], m[7] and m[11] are the translation. Every operation
// multiplies from the left, so it also moves the translation already there.
struct Matrix {
    float m[12];

    Matrix() { reset(); }

    // Identity with zero translation.
    void reset();

    // Angles in radians. rotateY and rotateZ turn points counter-clockwise about
    // their axis for positive angles, rotateX clockwise.
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void translate(float x, float y, float z);
    // Row 0 times x, row 1 times y, row 2 times z, translation included.
    void scale(float x, float y, float z);

    // destination[i] = this matrix applied to source[i], translation included,
    // for i from start to start + count - 1; the two arrays may be the same.
    void transform(const Point3D* source, Point3D* destination, int start, int count) const;
    // p = the rotation part applied to p (for normals and directions).
    void transform(Point3D& p) const;

private:
    // row a = ca * row a + sa * row b; row b = cb * row b + sb * row a (old rows).
    void mixRows(int a, int b, float c, float s, float signA, float signB);
};

} // namespace dovik64k

#endif
