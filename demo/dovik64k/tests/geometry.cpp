/*
 * Checks the matrix, point, mesh normal and cel shading arithmetic on the CPU, without an OpenGL
 * context. The meshes are built by hand and small enough for their normals to be worked out on
 * paper. Their arrays come from new[] because the mesh destructor releases them.
 */
#include "dovik64k/dovik64k.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dovik64k::Matrix;
using dovik64k::Point3D;

// Rounded to float, so its cosine is a tiny non-zero number and rotated results need the tolerance
// in expectNear.
const float kHalfPi = 1.5707964f;

void expectNear(const Point3D& expected, const Point3D& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-6f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-6f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-6f) << what;
}

// Each build starts from a fresh Matrix. The lambdas capture nothing, which lets them convert to
// this plain function pointer.
struct MatrixCase {
    const char* what;
    void (*build)(Matrix&);
    Point3D in, out;
};

const MatrixCase kMatrixCases[] = {
    {"rotateZ(pi/2) turns x into y", [](Matrix& m) { m.rotateZ(kHalfPi); }, {1, 0, 0}, {0, 1, 0}},
    {"rotateX(pi/2) turns y into -z (clockwise)",
     [](Matrix& m) { m.rotateX(kHalfPi); },
     {0, 1, 0},
     {0, 0, -1}},
    {"rotateY(pi/2) turns z into x", [](Matrix& m) { m.rotateY(kHalfPi); }, {0, 0, 1}, {1, 0, 0}},
    {"scale after translate scales the translation",
     [](Matrix& m) {
         // The origin moves to (1, 1, 1) and is then scaled to (2, 3, 4); in the other order it
         // would end at (1, 1, 1).
         m.translate(1, 1, 1);
         m.scale(2, 3, 4);
     },
     {0, 0, 0},
     {2, 3, 4}},
    {"a rotation after a translation turns the translation too",
     [](Matrix& m) {
         // The origin moves to (1, 0, 0) and the quarter turn takes it to (0, 1, 0). Turning first
         // would leave it at (1, 0, 0).
         m.translate(1, 0, 0);
         m.rotateZ(kHalfPi);
     },
     {0, 0, 0},
     {0, 1, 0}},
    {"reset forgets what came before",
     [](Matrix& m) {
         m.rotateX(0.3f);
         m.translate(5, 6, 7);
         m.reset();
     },
     {1, 2, 3},
     {1, 2, 3}},
};

TEST(Matrix, MapsPointsAsBuilt) {
    for (const MatrixCase& c : kMatrixCases) {
        Matrix m;
        c.build(m);
        Point3D p[1] = {c.in};
        m.transform(p, p, 0, 1); // in place
        expectNear(c.out, p[0], c.what);
    }
    Matrix m;
    // Entries 0, 5 and 10 are the diagonal, the same in row-major and column-major order, so these
    // checks do not depend on the layout.
    m.scale(2, 3, 4);
    EXPECT_EQ(2.0f, m.m[0]);
    EXPECT_EQ(3.0f, m.m[5]);
    EXPECT_EQ(4.0f, m.m[10]);
}

TEST(Matrix, TransformsARangeAndDirectionsWithoutTheTranslation) {
    Matrix m;
    m.translate(10, 0, 0);
    Point3D source[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Point3D destination[4];
    // The last two arguments are a start and a count: 1 and 2 write entries 1 and 2, just as 0 and
    // 1 in the test above cover a one-element array.
    m.transform(source, destination, 1, 2);
    expectNear({0, 0, 0}, destination[0], "before the range stays");
    expectNear({11, 0, 0}, destination[1], "first of the range");
    expectNear({12, 0, 0}, destination[2], "last of the range");
    expectNear({0, 0, 0}, destination[3], "after the range stays");

    // Added on top of the translation by 10: as a point, (1, 0, 0) would land on (0, 11, 0), while
    // as a direction it gives (0, 1, 0).
    m.rotateZ(kHalfPi);
    Point3D direction(1, 0, 0);
    m.transform(direction);
    expectNear({0, 1, 0}, direction, "a direction turns but never moves");
}

TEST(Point3D, CompoundOperatorsChangeThePointAndReturnACopy) {
    Point3D p(1, 2, 3);
    Point3D copy = (p *= 2.0f);
    EXPECT_TRUE(p == Point3D(2, 4, 6));
    copy.x = 100;
    EXPECT_EQ(2.0f, p.x);
    EXPECT_EQ(100.0f, copy.x);
    p += Point3D(1, 1, 1);
    EXPECT_TRUE(p == Point3D(3, 5, 7));
    EXPECT_TRUE(p - Point3D(3, 5, 7) == Point3D());
    // The length is 5, so the unit vector is exactly 3/5, 0, 4/5.
    p.set(3, 0, 4);
    p.normalize();
    expectNear({0.6f, 0, 0.8f}, p, "normalize");
}

// A unit square of four quads around the centre point 4, tilted four ways, so
// that each quad has its own normal.
struct Fan {
    dovik64k::Polyhedron mesh;
    Fan() {
        mesh.pointCount = 9;
        mesh.points = new Point3D[9];
        for (int i = 0; i < 9; ++i)
            mesh.points[i].set(static_cast<float>(i % 3), static_cast<float>(i / 3), 0);
        // Without the peak all four normals would be (0, 0, 1) and their average would have length
        // 1, failing the shorter-than-1 check.
        mesh.points[4].z = 1; // a peak in the middle
        mesh.polygonCount = 4;
        mesh.polygons = new dovik64k::qPolygon[4];
        // Strip order, and the first three indices alone fix the normal. Quad 0 takes points 0, 1
        // and 3, all at z 0, and so faces (0, 0, 1) although its fourth point is the peak; quad 3
        // starts at the peak and gets (1, 1, 1) scaled to unit length.
        const int quads[4][4] = {{0, 1, 3, 4}, {1, 2, 4, 5}, {3, 4, 6, 7}, {4, 5, 7, 8}};
        for (int q = 0; q < 4; ++q) {
            mesh.polygons[q].count = 4;
            mesh.polygons[q].indices = new int[4];
            for (int k = 0; k < 4; ++k)
                mesh.polygons[q].indices[k] = quads[q][k];
        }
    }
};

TEST(Polyhedron, FaceNormalsComeFromTheFirstThreePoints) {
    dovik64k::Polyhedron mesh;
    mesh.pointCount = 3;
    mesh.points = new Point3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.polygonCount = 1;
    mesh.polygons = new dovik64k::qPolygon[1];
    mesh.polygons[0].count = 3;
    mesh.polygons[0].indices = new int[3]{0, 1, 2};
    // (p0 - p1) is (-1, 0, 0) and (p0 - p2) is (0, -1, 0); their cross product is (0, 0, 1).
    expectNear({0, 0, 1}, mesh.polygons[0].getNormal(&mesh), "getNormal");
    EXPECT_TRUE(mesh.polygons[0].normal == Point3D()) << "the polygon's own normal is never set";
}

TEST(Polyhedron, VertexNormalsArePlainAveragesOfTheFacesThatUseThem) {
    Fan fan;
    fan.mesh.calcNormals();
    const Point3D& centre = fan.mesh.vertexNormals[4];
    Point3D sum;
    for (int q = 0; q < 4; ++q)
        sum += fan.mesh.faceNormals[q];
    expectNear(sum * 0.25f, centre, "the peak averages all four faces");
    EXPECT_LT(std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z), 1.0f)
        << "the average of differing unit normals is not normalised again";
    expectNear(fan.mesh.faceNormals[0], fan.mesh.vertexNormals[0], "a corner has one face");
    Point3D edge = (fan.mesh.faceNormals[0] + fan.mesh.faceNormals[1]) * 0.5f;
    expectNear(edge, fan.mesh.vertexNormals[1], "an edge point has two faces");
}

TEST(Polyhedron, APolygonListingAPointTwiceCountsOnceAndUnusedPointsGetZero) {
    dovik64k::Polyhedron mesh;
    mesh.pointCount = 4;
    mesh.points = new Point3D[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    mesh.polygonCount = 2;
    mesh.polygons = new dovik64k::qPolygon[2];
    mesh.polygons[0].count = 4;
    // Were the repeated point 0 counted twice, its sum would be two +z and one -z over three uses,
    // (0, 0, 1/3) instead of zero.
    mesh.polygons[0].indices = new int[4]{0, 1, 2, 0};
    mesh.polygons[1].count = 3;
    mesh.polygons[1].indices = new int[3]{0, 2, 1}; // the other way round
    mesh.calcNormals();
    expectNear({0, 0, 0}, mesh.vertexNormals[0], "+z and -z averaged over two faces");
    expectNear({0, 0, 0}, mesh.vertexNormals[3], "no face uses point 3");
}

TEST(CelShading, TheRampHasThreeBands) {
    for (int i = 0; i < dovik64k::kCelRampTexels; ++i) {
        // The limits are table entries times four texels: 3 x 4 = 12 and 8 x 4 = 32.
        const int expected = i < 12 ? 128 : i < 32 ? 192 : 255;
        EXPECT_EQ(expected, dovik64k::celRampTexel(i)) << "texel " << i;
    }
}

TEST(CelShading, CoordinatesAreTheEyeDepthOfTheNormalAndNeverNegative) {
    // Column-major: a turn of 90 degrees about y moves x onto -z.
    float modelview[16] = {0};
    // Of the entries set here only this one enters the depth, which becomes -n.x: -0.5 gives 0.5,
    // 0.5 gives -0.5 and is clamped to 0, and (0, 0, 1) gives 0.
    modelview[2] = -1; // x -> -z
    modelview[5] = 1;  // y -> y
    modelview[8] = 1;  // z -> x
    modelview[15] = 1;
    const Point3D normals[3] = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, 1}};
    // Starts at 9, a value no unit normal can give here, so an entry left unwritten would show.
    float cel[3] = {9, 9, 9};
    dovik64k::celCoordinates(modelview, normals, 3, cel);
    EXPECT_FLOAT_EQ(0.5f, cel[0]) << "facing the viewer after the turn";
    EXPECT_EQ(0.0f, cel[1]) << "facing away takes the darkest band";
    EXPECT_EQ(0.0f, cel[2]) << "edge-on";
}

} // namespace
