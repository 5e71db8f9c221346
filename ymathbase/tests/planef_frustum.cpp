/*
 * Tests for planes and for the frustum planes taken from a projection and a view matrix. The plane
 * tests cover scaling, a plane through the origin and the stop on a vanishing normal. The frustum
 * tests first use identity matrices, whose planes can be written down directly, then a perspective
 * view in which sample points are sorted by signed distance. The sign convention is shared
 * throughout: a negative distance means outside.
 */
#include "support_mathexpect.h"

#include <cmath>

using MathBase::Frustum;
using MathBase::Matrix4x4Col;
using MathBase::Planef;
using MathBase::Vector3f;

namespace {

void expectPlane(const Planef& actual, const Planef& expected, float tolerance, const char* what) {
    expectVec(actual.normal, expected.normal, tolerance, what);
    EXPECT_NEAR(actual.d, expected.d, tolerance) << what << " d";
}

TEST(Planef, NormalizeScalesNormalAndD) {
    // The normal has length 2, so d is halved along with it, from 4 to 2; otherwise the plane
    // would move.
    Planef p(0, 0, 2, 4);
    p.normalize();
    expectPlane(p, Planef(0, 0, 1, 2), 0, "scaled");
}

// A plane through the origin has d = 0 and is a perfectly good plane.
TEST(Planef, NormalizeAcceptsPlaneThroughOrigin) {
    // The normal has length 5. Afterwards the point (0, 5, 0) lies at 0.6 * 5 = 3.
    Planef p(0, 3, 4, 0);
    p.normalize();
    expectPlane(p, Planef(0, 0.6f, 0.8f, 0), 1e-7f, "through origin");
    EXPECT_NEAR(p.distance(Vector3f(0, 5, 0)), 3.0f, 1e-6f);
}

TEST(PlanefDeathTest, NormalizeOfVanishingNormalStops) {
    Planef p(0, 0, 1e-11f, 5);
    // The pattern expects the check's text, then the header, then the function signature, in that
    // order.
    EXPECT_DEATH(p.normalize(), "d>1E-10.*mb_planef\\.h.*void MathBase::Planef::normalize\\(\\)");
}

struct PlaneCase {
    const char* name;
    int index;
    Planef expected;
};

// Normals point inwards: the right plane is -x + 1, which is positive for x < 1 and negative
// beyond it.
const PlaneCase kIdentityPlanes[] = {
    {"right", Frustum::Right, {-1, 0, 0, 1}}, {"left", Frustum::Left, {1, 0, 0, 1}},
    {"top", Frustum::Top, {0, -1, 0, 1}},     {"bottom", Frustum::Bottom, {0, 1, 0, 1}},
    {"near", Frustum::Near, {0, 0, 1, 1}},    {"far", Frustum::Far, {0, 0, -1, 1}},
};

TEST(Frustum, BuildGLOfIdentityGivesTheUnitCube) {
    Frustum f;
    EXPECT_EQ(f.count, 0);
    f.buildGL(Matrix4x4Col(), Matrix4x4Col());
    EXPECT_EQ(f.count, 6);
    for (const PlaneCase& c : kIdentityPlanes)
        expectPlane(f.planes[c.index], c.expected, 0, c.name);
}

TEST(Frustum, BuildGLInfiniteLeavesTheFarSlot) {
    Frustum f;
    // Recognisable values that no identity plane has, so a write to this slot would be noticed
    // although count is 5.
    f.planes[Frustum::Far] = Planef(7, 8, 9, 10);
    f.buildGLInfinite(Matrix4x4Col(), Matrix4x4Col());
    EXPECT_EQ(f.count, 5);
    for (const PlaneCase& c : kIdentityPlanes)
        if (c.index != Frustum::Far)
            expectPlane(f.planes[c.index], c.expected, 0, c.name);
    expectPlane(f.planes[Frustum::Far], Planef(7, 8, 9, 10), 0, "far untouched");
}

// A glFrustum-style projection with a view that moves the eye to z = 10:
// points in front of the eye within the view lie on the inner side of all
// six planes, others fail at least the plane they cross.
TEST(Frustum, PerspectiveClassifiesPoints) {
    const float n = 1.0f, fa = 100.0f, t = 1.0f, r = 1.0f;
    Matrix4x4Col proj;
    proj.setIdentity();
    // With n, r and t all 1 the view spreads 45 degrees to each side, so its half width equals the
    // distance from the eye.
    proj.m[0] = n / r;
    proj.m[5] = n / t;
    proj.m[10] = -(fa + n) / (fa - n);
    proj.m[11] = -1.0f;
    proj.m[14] = -2.0f * fa * n / (fa - n);
    proj.m[15] = 0.0f;
    const Matrix4x4Col view = Matrix4x4Col::translation(Vector3f(0, 0, -10));

    Frustum f;
    f.buildGL(proj, view);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(f.planes[i].normal.length(), 1.0f, 1e-6f) << i;

    struct PointCase {
        Vector3f p;
        int outsidePlane; // -1: inside all
    };
    // The eye at z = 10 looks along -z, which puts the near plane at z = 9 and the far one at z =
    // -90. At z = 0 the half width is 10, so 11 crosses just one side plane.
    const PointCase points[] = {
        {{0, 0, 0}, -1},
        {{0, 0, 8.5f}, -1},
        {{0, 0, 9.5f}, Frustum::Near},
        {{0, 0, -95}, Frustum::Far},
        {{11, 0, 0}, Frustum::Right},
        {{-11, 0, 0}, Frustum::Left},
        {{0, 11, 0}, Frustum::Top},
        {{0, -11, 0}, Frustum::Bottom},
    };
    for (const PointCase& c : points)
        for (int i = 0; i < 6; ++i) {
            // A point exactly on a plane has distance 0 and counts as inside.
            const bool outside = f.planes[i].distance(c.p) < 0;
            EXPECT_EQ(outside, i == c.outsidePlane)
                << "point " << c.p.x << "," << c.p.y << "," << c.p.z << " plane " << i;
        }
}

} // namespace
