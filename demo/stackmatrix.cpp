#include "stackmatrix.h"

#include "tn_assert.h"

#include <cmath>
#include <cstring>

namespace {

const double kPi = 3.14159265358979323846;

float& at(float* m, int row, int column) {
    return m[column * 4 + row];
}

float at(const float* m, int row, int column) {
    return m[column * 4 + row];
}

// The product of a and an affine b (bottom row 0, 0, 0, 1), term by term in the
// order the stack sums them.
void multiplyAffine(float* product, const float* a, const float* b) {
    float p[16];
    for (int i = 0; i < 3; ++i) {
        const float ai0 = at(a, i, 0), ai1 = at(a, i, 1), ai2 = at(a, i, 2), ai3 = at(a, i, 3);
        for (int j = 0; j < 3; ++j)
            at(p, i, j) = ai0 * at(b, 0, j) + ai1 * at(b, 1, j) + ai2 * at(b, 2, j);
        at(p, i, 3) = ai0 * at(b, 0, 3) + ai1 * at(b, 1, 3) + ai2 * at(b, 2, 3) + ai3;
    }
    at(p, 3, 0) = 0.0f;
    at(p, 3, 1) = 0.0f;
    at(p, 3, 2) = 0.0f;
    at(p, 3, 3) = 1.0f;
    std::memcpy(product, p, sizeof p);
}

} // namespace

StackMatrix StackMatrix::identity() {
    StackMatrix r;
    std::memset(r.m, 0, sizeof r.m);
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

void StackMatrix::translate(float x, float y, float z) {
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
}

void StackMatrix::rotate(float degrees, float x, float y, float z) {
    // The stack leaves the matrix alone at no angle, signed zeros included.
    if (degrees == 0.0f)
        return;
    // The angle goes to radians in double, the sine and cosine in float.
    const float s = std::sin(static_cast<float>(degrees * kPi / 180.0));
    const float c = std::cos(static_cast<float>(degrees * kPi / 180.0));
    StackMatrix turn = identity();
    float* r = turn.m;
    int a = 0, b = 0; // the plane the turn takes the first of to the second
    if (x == 1.0f && y == 0.0f && z == 0.0f) {
        a = 1;
        b = 2;
    } else if (x == 0.0f && y == 1.0f && z == 0.0f) {
        a = 2;
        b = 0;
    } else {
        TN_ASSERT(x == 0.0f && y == 0.0f && z == 1.0f);
        a = 0;
        b = 1;
    }
    at(r, a, a) = c;
    at(r, b, b) = c;
    at(r, a, b) = -s;
    at(r, b, a) = s;
    multiplyAffine(m, m, r);
}

void StackMatrix::scale(float x, float y, float z) {
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

StackMatrix StackMatrix::times(const StackMatrix& right) const {
    StackMatrix p;
    const float* b = right.m;
    for (int i = 0; i < 4; ++i) {
        const float ai0 = at(m, i, 0), ai1 = at(m, i, 1), ai2 = at(m, i, 2), ai3 = at(m, i, 3);
        for (int j = 0; j < 4; ++j)
            at(p.m, i, j) = ai0 * at(b, 0, j) + ai1 * at(b, 1, j) + ai2 * at(b, 2, j) + ai3 * at(b, 3, j);
    }
    return p;
}

void StackMatrix::transform(float x, float y, float z, float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}
