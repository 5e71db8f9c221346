/*
 * Multiplies 4x4 matrices stored by columns and turns a quaternion into a rotation matrix.
 */
#include "mb_matrix4x4col.h"

namespace MathBase {

void Matrix4x4Col::multiplyFromRight(const Matrix4x4Col& other) {
    // Built apart and copied back, so that other may alias this.
    float product[16] = {};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            // Row of this times column of other; k steps by 4 through m but by 1 through other.m.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * other.m[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    for (int i = 0; i < 16; ++i)
        m[i] = product[i];
}

void Matrix4x4Col::setFromQuat(const Quatf& q) {
    // Gives a pure rotation only for a unit q. A quarter turn about z has w = z = 0.7071, so (0,
    // 0) becomes 0 and (1, 0) becomes 1: x turns into y.
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    set(0, 0, 1.0f - 2.0f * (y * y + z * z));
    set(0, 1, 2.0f * (x * y - w * z));
    set(0, 2, 2.0f * (x * z + w * y));
    set(1, 0, 2.0f * (x * y + w * z));
    set(1, 1, 1.0f - 2.0f * (x * x + z * z));
    set(1, 2, 2.0f * (y * z - w * x));
    set(2, 0, 2.0f * (x * z - w * y));
    set(2, 1, 2.0f * (y * z + w * x));
    set(2, 2, 1.0f - 2.0f * (x * x + y * y));
    set(0, 3, 0.0f);
    set(1, 3, 0.0f);
    set(2, 3, 0.0f);
    set(3, 0, 0.0f);
    set(3, 1, 0.0f);
    set(3, 2, 0.0f);
    set(3, 3, 1.0f);
}

} // namespace MathBase
