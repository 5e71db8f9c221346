#ifndef MB_MATRIX4X4COL_H
#define MB_MATRIX4X4COL_H

#include "mb_quatf.h"
#include "mb_vector3f.h"

namespace MathBase {

// A 4x4 matrix in OpenGL's memory order: element (row r, column c) at
// m[c * 4 + r], the translation in m[12], m[13], m[14]. The array goes to
// glLoadMatrixf / glMultMatrixf unchanged.
struct Matrix4x4Col {
    float m[16];

    // The identity.
    Matrix4x4Col() { setIdentity(); }

    static Matrix4x4Col identity() { return Matrix4x4Col(); }
    static Matrix4x4Col translation(const Vector3f& t) {
        Matrix4x4Col r;
        r.setTranslation(t);
        return r;
    }
    static Matrix4x4Col scale(const Vector3f& s) {
        Matrix4x4Col r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }

    void setIdentity() {
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    float get(int row, int column) const { return m[column * 4 + row]; }
    void set(int row, int column, float value) { m[column * 4 + row] = value; }

    // Sets the translation column only; the rest stays as it is.
    void setTranslation(const Vector3f& t) {
        m[12] = t.x;
        m[13] = t.y;
        m[14] = t.z;
    }
    Vector3f getTranslation() const { return Vector3f(m[12], m[13], m[14]); }

    // this = this * other (other is applied first to a column vector).
    // other may be this matrix itself.
    void multiplyFromRight(const Matrix4x4Col& other);

    Matrix4x4Col operator*(const Matrix4x4Col& other) const {
        Matrix4x4Col r = *this;
        r.multiplyFromRight(other);
        return r;
    }

    // Overwrites the whole matrix with the rotation of q, taken as it is
    // (not normalised first).
    void setFromQuat(const Quatf& q);

    // The point p with w = 1, divided by the resulting w (a projection
    // matrix gives normalised device coordinates).
    Vector3f transformPoint(const Vector3f& p) const {
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        return Vector3f((m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w,
                        (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w,
                        (m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]) / w);
    }

    // The direction v with w = 0: rotation and scale only.
    Vector3f transformVector(const Vector3f& v) const {
        return Vector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                        m[2] * v.x + m[6] * v.y + m[10] * v.z);
    }

    bool operator==(const Matrix4x4Col& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }
    bool operator!=(const Matrix4x4Col& o) const { return !(*this == o); }
};

} // namespace MathBase

#endif
