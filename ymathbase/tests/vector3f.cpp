/*
 * Tests for vector arithmetic and for normalize at and around its length limit. The death tests
 * cover tiny, zero and NaN lengths; each EXPECT_DEATH statement runs in a child process, so the
 * test carries on after the expected stop.
 */
#include "support_mathexpect.h"

#include <cmath>

using MathBase::Vector2f;
using MathBase::Vector3f;

namespace {

TEST(Vector3f, Arithmetic) {
    const Vector3f a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3f(5, -3, 9));
    EXPECT_EQ(a - b, Vector3f(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vector3f(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3f(2, 4, 6));
    // 1*4 + 2*(-5) + 3*6 = 12.
    EXPECT_EQ(a.dot(b), 12.0f);
    EXPECT_EQ(Vector3f(1, 0, 0).cross(Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
    EXPECT_EQ(Vector3f(), Vector3f(0, 0, 0));
    EXPECT_EQ(Vector2f(1, 2) + Vector2f(3, 4), Vector2f(4, 6));
}

TEST(Vector3f, NormalizeDividesByLength) {
    Vector3f v(3, 0, 4);
    v.normalize();
    EXPECT_EQ(v, Vector3f(0.6f, 0, 0.8f));
    // Just above the limit is still a direction.
    Vector3f small(2e-10f, 0, 0);
    // Squaring and taking the root may round, hence the comparison to within a few float steps
    // below.
    small.normalize();
    EXPECT_FLOAT_EQ(small.x, 1.0f);
}

TEST(Vector3fDeathTest, NormalizeOfTinyVectorStops) {
    Vector3f v(1e-11f, 0, 0);
    EXPECT_DEATH(v.normalize(), "length>1E-10.*mb_vector3f\\.h.*void MathBase::Vector3f::normalize\\(\\)");
    Vector3f zero;
    EXPECT_DEATH(zero.normalize(), "length>1E-10");
}

TEST(Vector3fDeathTest, NormalizeOfNotANumberStops) {
    // A single NaN component makes the whole length NaN, although y is 1.
    Vector3f v(std::nanf(""), 1, 0);
    EXPECT_DEATH(v.normalize(), "length>1E-10");
}

// The checks are there in every build type, also where NDEBUG is defined.
TEST(Vector3fDeathTest, AssertionIsOnWhateverNDEBUG) {
#ifdef NDEBUG
    // Used just in the failure message, to tell which kind of build lost the check.
    const bool releaseBuild = true;
#else
    const bool releaseBuild = false;
#endif
    Vector3f v(0, 0, 0);
    EXPECT_DEATH(v.normalize(), "Assertion failed") << "NDEBUG defined: " << releaseBuild;
}

} // namespace
