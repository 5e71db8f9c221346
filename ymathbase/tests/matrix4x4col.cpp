/*
 * Tests for the column-major 4x4 matrix: storage order, building a rotation from a quaternion,
 * products and the transforms of points and directions. The tables write their matrices row by
 * row, as on paper. fromRowMajor turns such a table into a matrix through set, and expectMatrix
 * reads the result back through get, so the tables do not depend on the storage order, which the
 * layout test pins down on its own.
 */
#include "support_mathexpect.h"

#include <cmath>

using MathBase::Matrix4x4Col;
using MathBase::Quatf;
using MathBase::Vector3f;

namespace {

// Cosine of half a quarter turn; the sine has the same value, so the table uses this for the
// scalar and the axis part alike.
const float kC45 = std::cos(3.14159265358979f / 4.0f);

Matrix4x4Col fromRowMajor(const float (&rows)[16]) {
    Matrix4x4Col m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.set(r, c, rows[r * 4 + c]);
    return m;
}

TEST(Matrix4x4Col, LayoutIsColumnMajorWithTranslationAt12) {
    Matrix4x4Col m;
    // Row 1, column 3 is stored at 3 * 4 + 1 = 13, and row 2, column 0 below at 0 * 4 + 2 = 2.
    m.set(1, 3, 7.0f);
    EXPECT_EQ(m.m[13], 7.0f);
    m.set(2, 0, 5.0f);
    EXPECT_EQ(m.m[2], 5.0f);
    m.setTranslation(Vector3f(1, 2, 3));
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[14], 3.0f);
}

struct QuatMatrixCase {
    const char* name;
    Quatf q;
    float rowMajor[16];
};

// The signs fix the direction of turning for column vectors: a quarter turn about Z has first
// column (0, 1, 0), so x goes to y. In the unnormalised row the diagonal is 1 - 2 * x * x = 1 - 8
// = -7.
const QuatMatrixCase kQuatMatrixCases[] = {
    {"identity", {1, 0, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"quarter about X", {kC45, kC45, 0, 0}, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
    {"quarter about Y", {kC45, 0, kC45, 0}, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
    {"quarter about Z", {kC45, 0, 0, kC45}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"half about Z", {0, 0, 0, 1}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // Taken as it is, not normalised: the length shows in the result.
    {"unnormalised x=2", {0, 2, 0, 0}, {1, 0, 0, 0, 0, -7, 0, 0, 0, 0, -7, 0, 0, 0, 0, 1}},
    {"general", {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
};

TEST(Matrix4x4Col, SetFromQuatTable) {
    for (const QuatMatrixCase& c : kQuatMatrixCases) {
        Matrix4x4Col m;
        for (float& v : m.m)
            v = 42.0f; // every element must be overwritten
        m.setFromQuat(c.q);
        expectMatrix(m, c.rowMajor, 1e-6f, c.name);
    }
}

TEST(Matrix4x4Col, SetFromIdentityQuatIsExactIdentity) {
    Matrix4x4Col m = Matrix4x4Col::translation(Vector3f(1, 2, 3));
    // Starts from a translation, so leftovers in elements 12 to 14 would show up in the exact
    // comparison.
    m.setFromQuat(Quatf(1, 0, 0, 0));
    EXPECT_EQ(m, Matrix4x4Col::identity());
}

struct ProductCase {
    const char* name;
    float a[16];
    float b[16];
    float product[16];
};

// The factors are a * b, with b acting first on a column vector. In the general case the first
// element is 1*2 + 2*0 + 3*1 + 4*0 = 5.
const ProductCase kProductCases[] = {
    {"identity on the right",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"translate times scale scales first",
     {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1},
     {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1},
     {2, 0, 0, 5, 0, 3, 0, 6, 0, 0, 4, 7, 0, 0, 0, 1}},
    {"scale times translate scales the translation",
     {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1},
     {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1},
     {2, 0, 0, 10, 0, 3, 0, 18, 0, 0, 4, 28, 0, 0, 0, 1}},
    {"general",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0},
     {5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57}},
};

TEST(Matrix4x4Col, MultiplyFromRightTable) {
    for (const ProductCase& c : kProductCases) {
        Matrix4x4Col m = fromRowMajor(c.a);
        m.multiplyFromRight(fromRowMajor(c.b));
        // Small whole numbers are exact in float, so the tolerance can be zero. The line below
        // holds the operator to the same result as the in-place product.
        expectMatrix(m, c.product, 0, c.name);
        expectMatrix(fromRowMajor(c.a) * fromRowMajor(c.b), c.product, 0, c.name);
    }
}

TEST(Matrix4x4Col, MultiplyFromRightWithItselfSquares) {
    const float a[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float square[16] = {90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542, 600};
    Matrix4x4Col m = fromRowMajor(a);
    // The argument is the matrix being overwritten, so the product must not read elements it has
    // already replaced. The first element is 1*1 + 2*5 + 3*9 + 4*13 = 90.
    m.multiplyFromRight(m);
    expectMatrix(m, square, 0, "square");
}

TEST(Matrix4x4Col, TransformPointDividesByW) {
    Matrix4x4Col m = Matrix4x4Col::translation(Vector3f(1, 2, 3));
    expectVec(m.transformPoint(Vector3f(1, 1, 1)), Vector3f(2, 3, 4), 0, "translated");
    expectVec(m.transformVector(Vector3f(1, 1, 1)), Vector3f(1, 1, 1), 0, "direction ignores translation");

    Matrix4x4Col projective;
    // Elements 15 and 11 belong to the bottom row, columns 3 and 2. For z = 2 they give w' = 2 + 2
    // = 4, so (4, 6, 2) becomes (1, 1.5, 0.5).
    projective.m[15] = 2.0f; // w' = 2
    projective.m[11] = 1.0f; // w' += z
    expectVec(projective.transformPoint(Vector3f(4, 6, 2)), Vector3f(1, 1.5f, 0.5f), 0, "w divide");
}

} // namespace
