/*
 * Tests the twister's geometry without drawing it. The first tests build the straight mesh and
 * check chosen points, quads and normals; the last one twists a mesh and compares it with its
 * untwisted copy. Points are numbered ring by ring, then arm by arm, with ten to an arm, so index
 * 60 x ring + 10 x arm + k appears throughout.
 */
#include "twister.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dovik64k::Point3D;

float length(const Point3D& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

// The tip of each arm (ring 19, all ten points in one) lies 11.9 out along its axis.
struct ArmCase {
    int arm;
    Point3D tip;
};
// The length 11.9 is the height of ring 19, 0.6 x 19 + 0.5.
const ArmCase kArms[] = {
    {0, {0, 11.9f, 0}}, {1, {0, 0, -11.9f}}, {2, {0, -11.9f, 0}},
    {3, {0, 0, 11.9f}}, {4, {-11.9f, 0, 0}}, {5, {11.9f, 0, 0}},
};

TEST(Twister, SixConesAlongTheSixAxisDirections) {
    dovik64k::Polyhedron mesh;
    TwisterScene::buildMesh(mesh);
    // 20 rings x 6 arms x 10 points make 1200, and the 19 gaps between rings have 60 quads each,
    // 1140 in all.
    ASSERT_EQ(1200, mesh.pointCount);
    ASSERT_EQ(1140, mesh.polygonCount);
    for (const ArmCase& c : kArms)
        for (int k = 0; k < 10; ++k) {
            const Point3D& p = mesh.points[60 * 19 + 10 * c.arm + k];
            EXPECT_NEAR(c.tip.x, p.x, 1e-5f) << "arm " << c.arm;
            EXPECT_NEAR(c.tip.y, p.y, 1e-5f) << "arm " << c.arm;
            EXPECT_NEAR(c.tip.z, p.z, 1e-5f) << "arm " << c.arm;
        }
    // Ring 0 of arm 0: radius 2 at height 0.5, a tenth of a turn apart.
    EXPECT_NEAR(0.0f, mesh.points[0].x, 1e-6f);
    EXPECT_FLOAT_EQ(0.5f, mesh.points[0].y);
    EXPECT_FLOAT_EQ(2.0f, mesh.points[0].z);
    // Point 1 is a tenth of a turn on, so x is 2 x sin(0.628), about 1.18.
    EXPECT_NEAR(2.0f * std::sin(0.62831855), mesh.points[1].x, 1e-6f);
    // Ring 10 of arm 3 (+z): radius 2 x 9 / 19 about the z axis at 6.5.
    const Point3D& mid = mesh.points[600 + 30];
    EXPECT_NEAR(6.5f, mid.z, 1e-5f);
    EXPECT_NEAR(2.0f * 9.0f / 19.0f, std::hypot(mid.x, mid.y), 1e-5f);
}

TEST(Twister, QuadsJoinARingToTheNextAndWrapAfterTenPoints) {
    dovik64k::Polyhedron mesh;
    TwisterScene::buildMesh(mesh);
    // Each row holds a polygon and its four indices. Polygon 9 is the last of its arm's ring, so
    // it joins point 9 back to 0, and 69 to 60 one ring further.
    const int cases[][5] = {
        {0, 0, 1, 60, 61}, {9, 9, 0, 69, 60}, {19, 19, 10, 79, 70}, {1139, 1139, 1130, 1199, 1190}};
    for (const auto& c : cases) {
        const dovik64k::qPolygon& quad = mesh.polygons[c[0]];
        ASSERT_EQ(4, quad.count);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c[k + 1], quad.indices[k]) << "polygon " << c[0] << " index " << k;
    }
    // Normals point out of the cone: away from the arm's axis at its side.
    EXPECT_GT(mesh.vertexNormals[60 * 5].z, 0.5f);
    EXPECT_LT(length(mesh.vertexNormals[60 * 5]), 1.0001f);
}

TEST(Twister, TheTwistOnlyTurnsAndStandsStillAtSpeedZero) {
    TwisterScene twister;
    TwisterScene::buildMesh(twister.mesh);
    // Filled by hand in place of setup, which would also make a texture and draw. The arrays must
    // come from new[], as the destructor releases them with delete[].
    twister.basePoints = new Point3D[TwisterScene::kPoints];
    twister.baseNormals = new Point3D[TwisterScene::kPoints];
    for (int i = 0; i < TwisterScene::kPoints; ++i) {
        twister.basePoints[i] = twister.mesh.points[i];
        twister.baseNormals[i] = twister.mesh.vertexNormals[i];
    }
    EXPECT_EQ(2.0f, twister.speed);
    twister.updateSpline(0, "Speed", 50.0f);
    EXPECT_EQ(2.0f, twister.speed);
    twister.updateSpline(0, "speed", 0.0f);
    EXPECT_EQ(0.0f, twister.speed);

    twister.twist(0.0f);
    Point3D atZero[TwisterScene::kPoints];
    for (int i = 0; i < TwisterScene::kPoints; ++i) {
        atZero[i] = twister.mesh.points[i];
        // Rotations about the origin keep a point's distance from it, so a changed length would
        // betray scaling or a shift.
        EXPECT_NEAR(length(twister.basePoints[i]), length(atZero[i]), 1e-4f) << i;
        EXPECT_NEAR(length(twister.baseNormals[i]), length(twister.mesh.vertexNormals[i]), 1e-5f) << i;
    }
    // Ring 0 at phase 0 turns only about z, by 1.5 cos(0) = 1.5 radians.
    dovik64k::Matrix expected;
    expected.rotateZ(1.5f);
    Point3D p[1] = {twister.basePoints[7]};
    expected.transform(p, p, 0, 1);
    EXPECT_NEAR(p[0].x, atZero[7].x, 1e-6f);
    EXPECT_NEAR(p[0].y, atZero[7].y, 1e-6f);
    EXPECT_NEAR(p[0].z, atZero[7].z, 1e-6f);

    // The phase is time x speed, still 0 here. Exact equality also shows that a twist starts from
    // the base points and does not add to the last one.
    twister.twist(7.5f);
    for (int i = 0; i < TwisterScene::kPoints; ++i)
        ASSERT_TRUE(atZero[i] == twister.mesh.points[i]) << "speed 0 keeps the shape, point " << i;

    twister.updateSpline(0, "speed", 20.0f);
    twister.twist(1.0f);
    // Point 600 is the first of ring 10, now turned for phase 1 x 2 = 2.
    EXPECT_FALSE(atZero[600] == twister.mesh.points[600]) << "at speed 2 the arms move";
}

} // namespace
