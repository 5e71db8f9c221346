/*
 * Checks the metaball surface without a window: the cube and triangle tables, the motion of the
 * balls, the normals, and the flood fill that turns the field into cell meshes. RecordingMeta
 * stands in for the drawing and keeps what drawSurface hands to drawCell, so cells, order and
 * geometry can be examined afterwards. Where random numbers matter, a test seeds, records the
 * expected numbers, seeds again and runs the code, which pins both their order and their count.
 * The static count of field computations shows which grid points a fill needed.
 */
#include "effectrandom.h"
#include "meta.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

typedef std::array<int, 3> Cell;

// The fill without a window: every cell that would be drawn is kept instead.
class RecordingMeta : public Meta {
public:
    // The array has to exist before placeAll or aimAll writes to it, since the tests that use them
    // do not call makeBalls.
    RecordingMeta() { balls = new ball[kBalls]; }

    // Every ball at the same place and strength.
    void placeAll(float x, float y, float z, float strength = 0.005f) {
        // The second x, y, z is the target, so each ball starts on its own target. aimAll has to
        // come after this, because tx is overwritten here.
        for (int i = 0; i < kBalls; ++i)
            balls[i] = ball{strength, x, y, z, x, y, z};
    }

    // Every ball's target moved along x.
    void aimAll(float targetX) {
        for (int i = 0; i < kBalls; ++i)
            balls[i].tx = targetX;
    }

    // Copies in the order of the drawCell calls, which the fill-order test compares cell by cell.
    // Nothing clears it, so each fill needs a fresh object.
    std::vector<CellMesh> drawn;

protected:
    void beginCells() override {}
    void drawCell(const CellMesh& mesh) override { drawn.push_back(mesh); }
    void endCells() override {}
};

// Bit k is set when corner k is below the level: with corners = 5, corners 0 and 2 are below. 0 is
// a cell wholly inside, 255 one wholly outside.
bool cornerBelow(int corners, int k) {
    return (corners >> k) & 1;
}

MathBase::Vector3f corner(int k) {
    return MathBase::Vector3f(Meta::vertices[k][0], Meta::vertices[k][1], Meta::vertices[k][2]);
}

// The middle stands for wherever the surface really crosses the edge. Its coordinates are exactly
// 0, 0.5 or 1, so onOneFace may compare them with ==.
MathBase::Vector3f edgeMiddle(int edge) {
    return (corner(Meta::edges[edge][0]) + corner(Meta::edges[edge][1])) * 0.5f;
}

// The unit step from an edge's corner below the level to its corner above.
MathBase::Vector3f upward(int corners, int edge) {
    // Only meaningful for an edge the case crosses: just the first corner is looked at, and the
    // second is taken to be on the other side.
    const int a = Meta::edges[edge][0], b = Meta::edges[edge][1];
    return cornerBelow(corners, a) ? corner(b) - corner(a) : corner(a) - corner(b);
}

// A shared coordinate counts only at 0 or 1. (0.5, 0, 0) and (0.5, 1, 1) share x = 0.5, which is a
// plane through the cube's inside, so they are not on one face.
bool onOneFace(int e1, int e2) {
    const MathBase::Vector3f p = edgeMiddle(e1), q = edgeMiddle(e2);
    return (p.x == q.x && (p.x == 0 || p.x == 1)) || (p.y == q.y && (p.y == 0 || p.y == 1)) ||
           (p.z == q.z && (p.z == 0 || p.z == 1));
}

TEST(MetaTable, EdgesJoinNeighbouringCornersInTheirNumbering) {
    // Edges 10 and 11 are the vertical ones at corners 3 and 2.
    EXPECT_EQ(3, Meta::edges[10][0]);
    EXPECT_EQ(7, Meta::edges[10][1]);
    EXPECT_EQ(2, Meta::edges[11][0]);
    EXPECT_EQ(6, Meta::edges[11][1]);
    for (int e = 0; e < 12; ++e) {
        // Length 1 between corners of the unit cube means a step along one axis; a diagonal would
        // give 2 or 3.
        const MathBase::Vector3f d = corner(Meta::edges[e][1]) - corner(Meta::edges[e][0]);
        EXPECT_EQ(1.0f, d.lengthSquared()) << e;
    }
}

// Checked against what each case means, not against another copy of the table:
// the triangles use exactly the edges the case crosses, they wind
// counter-clockwise seen from the corners at or above the level, and inside
// the cube they join edge to edge into one consistently turned surface.
TEST(MetaTable, EveryCaseTrianglesTheEdgesItCrossesWoundTowardTheCornersAbove) {
    for (int c = 0; c < 256; ++c) {
        const int* row = Meta::gridTriangles[c];
        // The bound of 16 keeps a row without a -1 from being read past its end; such a row then
        // fails the two checks below.
        int count = 0;
        while (count < 16 && row[count] != -1)
            ++count;
        ASSERT_EQ(0, count % 3) << c;
        ASSERT_LE(count, 15) << c;
        for (int n = count; n < 16; ++n)
            ASSERT_EQ(-1, row[n]) << c;

        std::set<int> crossed, used;
        for (int e = 0; e < 12; ++e)
            if (cornerBelow(c, Meta::edges[e][0]) != cornerBelow(c, Meta::edges[e][1]))
                crossed.insert(e);
        // Counts each triangle side with its direction, so that a-b and b-a are separate entries.
        std::map<std::pair<int, int>, int> sides;
        for (int t = 0; t < count; t += 3) {
            const int* tri = row + t;
            const MathBase::Vector3f p0 = edgeMiddle(tri[0]), p1 = edgeMiddle(tri[1]),
                                     p2 = edgeMiddle(tri[2]);
            const MathBase::Vector3f normal = (p1 - p0).cross(p2 - p0);
            // The three upward steps together give a rough direction toward the higher corners; a
            // triangle wound the wrong way has a negative dot product with it.
            const MathBase::Vector3f up = upward(c, tri[0]) + upward(c, tri[1]) + upward(c, tri[2]);
            EXPECT_GT(normal.dot(up), 0.0f) << "case " << c << " triangle " << t / 3;
            for (int k = 0; k < 3; ++k) {
                used.insert(tri[k]);
                ++sides[{tri[k], tri[(k + 1) % 3]}];
            }
        }
        EXPECT_EQ(crossed, used) << "case " << c;
        for (const auto& side : sides) {
            const int a = side.first.first, b = side.first.second;
            EXPECT_EQ(1, side.second) << "case " << c << " side " << a << "-" << b;
            // A side inside the cube is shared by two triangles, which must run along it in
            // opposite directions. A side on a face is the border of this cell's surface and has
            // no partner here. With corners = 1 the single triangle has three such border sides.
            const bool reversed = sides.count({b, a}) != 0;
            EXPECT_EQ(!onOneFace(a, b), reversed) << "case " << c << " side " << a << "-" << b;
        }
    }
    EXPECT_EQ(-1, Meta::gridTriangles[0][0]);
    EXPECT_EQ(-1, Meta::gridTriangles[255][0]);
}

TEST(Meta, MakesEachBallWithSixRandomNumbers) {
    std::srand(321);
    std::vector<double> r;
    // One number more than the balls need: the last one must still be next in the sequence after
    // makeBalls, which the final check confirms.
    for (int i = 0; i <= 6 * Meta::kBalls; ++i)
        r.push_back(randomUnit());
    std::srand(321);
    Meta meta;
    meta.makeBalls();
    for (int i = 0; i < Meta::kBalls; ++i) {
        const Meta::ball& b = meta.balls[i];
        EXPECT_EQ(0.005f, b.strength);
        const float expected[6] = {b.x, b.y, b.z, b.tx, b.ty, b.tz};
        for (int k = 0; k < 6; ++k) {
            // Position comes before target, and 0.75 r + 0.25 keeps both in [0.25, 1): r = 0.5
            // gives 0.625.
            EXPECT_FLOAT_EQ(static_cast<float>(r[6 * i + k] * 0.75 + 0.25), expected[k]) << i << " " << k;
            EXPECT_GE(expected[k], 0.25f);
            EXPECT_LT(expected[k], 1.0f);
        }
    }
    EXPECT_EQ(r.back(), randomUnit());
}

TEST(Meta, OnlyAStepForwardMovesTheBalls) {
    RecordingMeta meta;
    meta.placeAll(0.5f, 0.5f, 0.5f);
    meta.aimAll(0.9f);
    std::srand(5);
    const int next = std::rand();
    // Seeding again puts next back at the head of the sequence, so any number taken by moveBalls
    // would show in the comparison below.
    std::srand(5);
    meta.moveBalls(0.0f);
    meta.moveBalls(-0.25f);
    EXPECT_EQ(0.5f, meta.balls[0].x) << "paused or seeking back, nothing moves";
    EXPECT_EQ(next, std::rand()) << "and no new target is drawn";

    meta.moveBalls(0.2f); // a step of 0.1 toward x = 0.9
    EXPECT_FLOAT_EQ(0.6f, meta.balls[0].x);
    EXPECT_EQ(0.5f, meta.balls[0].y);

    // 0.5, 0.75 and the step of 0.25 are exact in binary, so this hits the boundary itself: a step
    // equal to the distance still lands and keeps the target.
    meta.placeAll(0.5f, 0.5f, 0.5f);
    meta.aimAll(0.75f);
    meta.moveBalls(0.5f); // a step exactly as long as the way
    EXPECT_EQ(0.75f, meta.balls[0].x) << "lands on the target";
    EXPECT_EQ(0.75f, meta.balls[0].tx);
}

TEST(Meta, ABallItsStepWouldOvershootStaysAndGetsANewTarget) {
    RecordingMeta meta;
    meta.placeAll(0.5f, 0.5f, 0.5f);
    meta.aimAll(0.55f);
    std::srand(8);
    std::vector<double> r;
    // Three numbers for each ball, taken in ball order, as only the target is drawn anew and the
    // position stays for this step.
    for (int i = 0; i < 3 * Meta::kBalls; ++i)
        r.push_back(randomUnit());
    std::srand(8);
    meta.moveBalls(0.2f); // a step of 0.1, the target 0.05 away
    for (int i = 0; i < Meta::kBalls; ++i) {
        const Meta::ball& b = meta.balls[i];
        EXPECT_EQ(0.5f, b.x) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(r[3 * i] * 0.75 + 0.25), b.tx) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(r[3 * i + 1] * 0.75 + 0.25), b.ty) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(r[3 * i + 2] * 0.75 + 0.25), b.tz) << i;
    }
}

struct NormalCase {
    const char* what;
    // Five balls at a, five at b, alternating, so equal pulls cancel exactly.
    MathBase::Vector3f a, b, point; // point in grid units
    MathBase::Vector3f expected;
};
// One grid unit is 0.05 in ball space. In the second row the balls are at x = 6 and 14 with the
// point at 10, so the pulls sum to zero and the first ball decides: away from it is +x. In the
// third the distance is 0 and no direction exists, so up is expected.
const NormalCase kNormals[] = {
    {"away from one ball", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {10, 10, 14}, {0, 0, 1}},
    {"balls in balance: away from the nearer (first)",
     {0.3f, 0.5f, 0.5f},
     {0.7f, 0.5f, 0.5f},
     {10, 10, 10},
     {1, 0, 0}},
    {"on a ball: straight up", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {10, 10, 10}, {0, 1, 0}},
};

TEST(Meta, NormalsPointAwayFromTheBallsAndHaveADirectionEverywhere) {
    for (const NormalCase& c : kNormals) {
        RecordingMeta meta;
        for (int i = 0; i < Meta::kBalls; ++i) {
            const MathBase::Vector3f& p = i % 2 ? c.b : c.a;
            meta.balls[i] = Meta::ball{0.005f, p.x, p.y, p.z, p.x, p.y, p.z};
        }
        const MathBase::Vector3f n = meta.calcNormal(c.point);
        EXPECT_NEAR(c.expected.x, n.x, 1e-5f) << c.what;
        EXPECT_NEAR(c.expected.y, n.y, 1e-5f) << c.what;
        EXPECT_NEAR(c.expected.z, n.z, 1e-5f) << c.what;
    }
}

TEST(Meta, ACellWhollyOutsideStopsTheFill) {
    RecordingMeta meta;
    // All balls share the cell at 10, since 20 x 0.52 = 10.4, so there is one starting cell and
    // eight corners to read.
    meta.placeAll(0.52f, 0.52f, 0.52f, 0.0f); // no field anywhere
    meta.drawSurface();
    EXPECT_TRUE(meta.drawn.empty());
    EXPECT_EQ(8, Meta::energyComputations()) << "only the first cell's corners were read";
}

TEST(Meta, CellsWhollyInsideSpreadTheFillToTheGridsEdges) {
    RecordingMeta meta;
    // 0.999 keeps the balls just off the grid point at 1.0, where the distance would be 0.
    meta.placeAll(0.999f, 0.999f, 0.999f, 1000.0f); // above the level everywhere
    meta.drawSurface();
    EXPECT_EQ(static_cast<size_t>(23 * 23 * 23), meta.drawn.size()) << "every cell, once";
    int highest = 0;
    for (const Meta::CellMesh& mesh : meta.drawn) {
        // No edge is crossed inside the blob, so these cells have no triangles, yet they are
        // handed to drawCell and pass the fill on.
        EXPECT_EQ(0, mesh.indexCount);
        highest = std::max({highest, mesh.x, mesh.y, mesh.z});
    }
    EXPECT_EQ(22, highest);
    EXPECT_EQ(24 * 24 * 24, Meta::energyComputations()) << "every grid point, once";
}

// The fill as the recursion would run it: neighbours first, in their order.
void recursiveFill(Meta& meta, int x, int y, int z, std::set<Cell>& visited, std::vector<Cell>& order) {
    // Marked before its neighbours are visited; otherwise two adjacent cells would call each other
    // without end.
    if (!visited.insert({x, y, z}).second)
        return;
    int corners = 0;
    for (int k = 0; k < 8; ++k)
        if (meta.getEnergy(x + static_cast<int>(Meta::vertices[k][0]),
                           y + static_cast<int>(Meta::vertices[k][1]),
                           z + static_cast<int>(Meta::vertices[k][2])) < Meta::kIsoLevel)
            corners |= 1 << k;
    // A cell wholly outside stays marked as visited but is neither drawn nor spread from.
    if (corners == 255)
        return;
    const int steps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const auto& s : steps) {
        const int nx = x + s[0], ny = y + s[1], nz = z + s[2];
        if (nx >= 0 && nx <= 22 && ny >= 0 && ny <= 22 && nz >= 0 && nz <= 22)
            recursiveFill(meta, nx, ny, nz, visited, order);
    }
    // Added after the neighbours, so the cell a fill starts from comes last.
    order.push_back({x, y, z});
}

TEST(Meta, TheFillDrawsTheCellsInTheRecursionsOrderAndReadsEachPointOnce) {
    RecordingMeta meta;
    std::srand(2024);
    meta.makeBalls();
    meta.drawSurface();
    // Has to be saved before recursiveFill runs, whose own getEnergy calls could raise the count.
    const int computed = Meta::energyComputations();
    ASSERT_GT(meta.drawn.size(), 100u);

    // Shared by all the balls, so a blob holding several of them is listed once.
    std::set<Cell> visited;
    std::vector<Cell> expected;
    for (int i = 0; i < Meta::kBalls; ++i) {
        const Meta::ball& b = meta.balls[i];
        recursiveFill(meta, static_cast<int>(20 * b.x), static_cast<int>(20 * b.y),
                      static_cast<int>(20 * b.z), visited, expected);
    }
    ASSERT_EQ(expected.size(), meta.drawn.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Cell got = {meta.drawn[i].x, meta.drawn[i].y, meta.drawn[i].z};
        ASSERT_EQ(expected[i], got) << "cell " << i;
    }
    EXPECT_EQ(computed, Meta::energyComputations()) << "the fill left no point of its cells unread";
    // Asks for the whole grid on top of what the fill read. A point computed again would push the
    // count above 24 x 24 x 24.
    for (int k = 0; k < 24; ++k)
        for (int j = 0; j < 24; ++j)
            for (int i = 0; i < 24; ++i)
                meta.getEnergy(i, j, k);
    EXPECT_EQ(24 * 24 * 24, Meta::energyComputations()) << "no point was computed twice";
}

TEST(Meta, SurfaceVerticesLieOnTheLevelAndFaceAwayFromTheBalls) {
    RecordingMeta meta;
    meta.placeAll(0.52f, 0.48f, 0.5f);
    meta.drawSurface();
    ASSERT_FALSE(meta.drawn.empty());
    for (const Meta::CellMesh& mesh : meta.drawn)
        for (int v = 0; v < mesh.vertexCount; ++v) {
            // Back from the node's frame into the balls' space.
            const MathBase::Vector3f q((mesh.positions[v][0] / 0.1f + 12) * 0.05f,
                                       (mesh.positions[v][1] / 0.1f + 12) * 0.05f,
                                       (mesh.positions[v][2] / 0.1f + 12) * 0.05f);
            const MathBase::Vector3f away = q - MathBase::Vector3f(0.52f, 0.48f, 0.5f);
            // Ten balls of 0.005 at one place: 0.75 at a distance of 1/sqrt(15).
            EXPECT_NEAR(0.2582f, away.length(), 0.01f);
            const MathBase::Vector3f n(mesh.normals[v][0], mesh.normals[v][1], mesh.normals[v][2]);
            EXPECT_NEAR(1.0f, n.length(), 1e-5f);
            // n has length 1, so this bounds the cosine: the normal may lean about 8 degrees from
            // the line to the centre.
            EXPECT_GT(n.dot(away), 0.99f * away.length());
        }
}

// Seen from outside a blob its triangles wind counter-clockwise, the front
// faces of the back-face culling the scene leaves on.
TEST(Meta, TrianglesWindCounterClockwiseSeenFromOutside) {
    RecordingMeta meta;
    meta.placeAll(0.52f, 0.48f, 0.5f);
    meta.drawSurface();
    // The balls' place in the node's frame, the inverse of the conversion in the test above: x =
    // 0.52 is grid 10.4, hence -0.16.
    const MathBase::Vector3f centre((0.52f / 0.05f - 12) * 0.1f, (0.48f / 0.05f - 12) * 0.1f,
                                    (0.5f / 0.05f - 12) * 0.1f);
    int triangles = 0;
    for (const Meta::CellMesh& mesh : meta.drawn)
        for (int t = 0; t < mesh.indexCount; t += 3, ++triangles) {
            MathBase::Vector3f p[3];
            for (int k = 0; k < 3; ++k) {
                const float* q = mesh.positions[mesh.indices[t + k]];
                p[k] = MathBase::Vector3f(q[0], q[1], q[2]);
            }
            // This cross product points toward a viewer who sees the corners run
            // counter-clockwise, so it has to agree with the way from the centre to the triangle's
            // middle.
            const MathBase::Vector3f facing = (p[1] - p[0]).cross(p[2] - p[0]);
            EXPECT_GT(facing.dot((p[0] + p[1] + p[2]) * (1.0f / 3) - centre), 0.0f)
                << "triangle " << triangles;
        }
    // Without triangles the loops above would pass while checking nothing.
    EXPECT_GT(triangles, 100);
}

} // namespace
