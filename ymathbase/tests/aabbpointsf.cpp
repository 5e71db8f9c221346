/*
 * Tests for the axis-aligned box: its default value, growing it by a point, transforming it and
 * measuring its bounding radius. The transform cases start from the unit cube and move, turn or
 * mirror it, so the expected corners can be worked out by hand. Exact comparison is used where the
 * arithmetic is exact, and a tolerance where a cosine enters.
 */
#include "support_mathexpect.h"

#include <cmath>

using MathBase::AABBpointsf;
using MathBase::Matrix4x4Col;
using MathBase::Quatf;
using MathBase::Vector3f;

namespace {

TEST(AABBpointsf, DefaultIsAllZero) {
    const AABBpointsf box;
    EXPECT_EQ(box.min, Vector3f(0, 0, 0));
    EXPECT_EQ(box.max, Vector3f(0, 0, 0));
}

TEST(AABBpointsf, IncludePointMovesOnlyTheComponentsOutside) {
    AABBpointsf box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // x = -2 lowers min, y = 3 raises max, and z = 0.5 lies within the box and changes neither.
    box.includePoint(Vector3f(-2, 3, 0.5f));
    EXPECT_EQ(box.min, Vector3f(-2, 0, 0));
    EXPECT_EQ(box.max, Vector3f(1, 3, 1));
    box.includePoint(Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(box.min, Vector3f(-2, 0, 0));
    EXPECT_EQ(box.max, Vector3f(1, 3, 1));
}

TEST(AABBpointsf, SetTransformed) {
    const AABBpointsf unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

    AABBpointsf moved;
    moved.setTransformed(unit, Matrix4x4Col::translation(Vector3f(5, 0, 0)));
    EXPECT_EQ(moved.min, Vector3f(5, 0, 0));
    EXPECT_EQ(moved.max, Vector3f(6, 1, 1));

    // A quarter turn about Z sends x to y and y to -x.
    Matrix4x4Col rot;
    // A quaternion holds half the angle, so a quarter turn uses pi/4, where cosine and sine agree;
    // c therefore serves as both w and z.
    const float c = std::cos(3.14159265358979f / 4.0f);
    rot.setFromQuat(Quatf(c, 0, 0, c));
    AABBpointsf turned;
    turned.setTransformed(unit, rot);
    expectVec(turned.min, Vector3f(-1, 0, 0), 1e-6f, "turned min");
    expectVec(turned.max, Vector3f(0, 1, 1), 1e-6f, "turned max");

    // Mirroring swaps the roles of the corners; the result is still min <= max.
    AABBpointsf mirrored;
    // The x range 0..1 maps to 0..-2, so the old min.x supplies the new max.x.
    mirrored.setTransformed(unit, Matrix4x4Col::scale(Vector3f(-2, 1, 1)));
    EXPECT_EQ(mirrored.min, Vector3f(-2, 0, 0));
    EXPECT_EQ(mirrored.max, Vector3f(0, 1, 1));
}

TEST(AABBpointsf, SetTransformedOfItself) {
    AABBpointsf box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Source and destination are the same object, so the old corners must be read before they are
    // overwritten.
    box.setTransformed(box, Matrix4x4Col::translation(Vector3f(5, 0, 0)));
    EXPECT_EQ(box.min, Vector3f(5, 0, 0));
    EXPECT_EQ(box.max, Vector3f(6, 1, 1));
}

TEST(AABBpointsf, MinSphereRadiusIsHalfTheDiagonal) {
    EXPECT_FLOAT_EQ(AABBpointsf(Vector3f(0, 0, 0), Vector3f(2, 2, 2)).getMinSphereRadiusFromCenter(),
                    std::sqrt(3.0f));
    // The centre is (1, 0, 0) and the x extent 4, giving 2; measured from the origin it would be
    // 3.
    EXPECT_FLOAT_EQ(AABBpointsf(Vector3f(-1, 0, 0), Vector3f(3, 0, 0)).getMinSphereRadiusFromCenter(), 2.0f);
    EXPECT_EQ(AABBpointsf().getMinSphereRadiusFromCenter(), 0.0f);
}

} // namespace
