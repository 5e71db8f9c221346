/*
 * Checks numbers that drawing depends on, with no GL call in the tests themselves: box corners and
 * their projection, the layering of overlapping boxes, the octree of cubes and the lattice with
 * its wrapped motion. Many tests walk a table of inputs and expected results, and pass the row's
 * name or input on as the failure message. The projection tests share one perspective matrix,
 * built by frameProjection, so the depths and window edges in their tables hold for that matrix
 * alone. The tree and lattice tests run setup with an empty archive manager before they read cubes
 * or points. Layers have an order of calls too: reset, add for the boxes in drawing order, then
 * sort before order, first or startsPart is read.
 */
#include "box.h"
#include "boxlayers.h"
#include "cubes.h"
#include "infinity.h"

#include "am.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace {

struct Vec {
    float x, y, z;
};
// Subtracting two corners gives the edge or offset from b to a, so the order of the operands
// decides which way a normal points.
Vec operator-(const Box::Corner& a, const Box::Corner& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Every face lies on one side of the box and turns counter-clockwise seen
// from outside: its winding normal points away from the centre.
void expectOutwardFaces(const Box::Corner corners[Box::kCorners], const Box::Corner& centre, float half,
                        const char* what) {
    // Holds the direction from the centre to each face, rounded to whole steps of half: the face
    // at x - half gives (-1, 0, 0). Two faces on the same side would give the same triple and
    // leave fewer than six entries.
    std::set<std::tuple<int, int, int>> sides;
    for (int face = 0; face < 6; ++face) {
        // A face is four consecutive corners, so face 2 starts at corner 8.
        const Box::Corner* c = corners + 4 * face;
        // The cross product of two edges from the first corner points towards the viewer who sees
        // the corners turn counter-clockwise. Its length doesn't matter, as only the sign of its
        // product with outward is tested.
        const Vec normal = cross(c[1] - c[0], c[2] - c[0]);
        Box::Corner middle = {0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            middle.x += c[i].x / 4;
            middle.y += c[i].y / 4;
            middle.z += c[i].z / 4;
        }
        const Vec outward = middle - centre;
        // The middle of a face is exactly half away from the centre of the box; the tolerance
        // covers the rounding of centres such as -18 with a half-size of 0.7.
        EXPECT_NEAR(half, std::sqrt(dot(outward, outward)), 1e-5f) << what << " face " << face;
        EXPECT_GT(dot(normal, outward), 0.0f) << what << " face " << face;
        // The fourth corner closes the same winding.
        EXPECT_GT(dot(cross(c[2] - c[0], c[3] - c[0]), outward), 0.0f) << what << " face " << face;
        sides.insert(std::make_tuple(static_cast<int>(std::lround(outward.x / half)),
                                     static_cast<int>(std::lround(outward.y / half)),
                                     static_cast<int>(std::lround(outward.z / half))));
    }
    EXPECT_EQ(6u, sides.size()) << what;
}

TEST(Box, FacesAndOutlinesTurnOutwardOnSixSides) {
    const Box::Corner centres[] = {{0, 0, 0}, {-18, 3, 12}, {0.25f, -0.75f, 0.5f}};
    for (const Box::Corner& c : centres)
        for (float half : {0.7f, 0.125f}) {
            Box::Corner faces[Box::kCorners], outline[Box::kCorners];
            Box::faceCorners(c.x, c.y, c.z, half, faces);
            Box::outlineCorners(c.x, c.y, c.z, half, outline);
            expectOutwardFaces(faces, c, half, "faces");
            // The first five loops have to agree to the last bit, hence EXPECT_EQ on floats: an
            // outline computed along another path could round differently and leave its face by a
            // fraction of a pixel.
            for (int i = 0; i < 20; ++i) {
                EXPECT_EQ(faces[i].x, outline[i].x) << i;
                EXPECT_EQ(faces[i].y, outline[i].y) << i;
                EXPECT_EQ(faces[i].z, outline[i].z) << i;
            }
            // The back loop is the same loop, started two corners later.
            for (int i = 0; i < 4; ++i) {
                // Corner 20 of the outline is corner 22 of the faces, and corner 23 is corner 21:
                // the start moves by two while the direction of the turn stays.
                const Box::Corner& a = outline[20 + i];
                const Box::Corner& b = faces[20 + (i + 2) % 4];
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
            }
        }
}

struct ViewCase {
    const char* what;
    float x, y, z, half;
    // The left edge shows how the margin of 0.05 decides. At x -3.6 the box reaches to -3.1, which
    // at depth 5.5 projects to about -1.02 and still counts as inside; at -3.8 it reaches to -3.3,
    // about -1.09, and is outside.
    bool outside;
};

// The frame's projection (45 degrees, 4:3, near 0.1, far 100) with the eye at
// the origin; at depth 5.5 (the far side of the boxes at depth 5) the window
// spans x from -3.04 to 3.04 and y from -2.28 to 2.28.
const ViewCase kViews[] = {
    {"in front", 0, 0, -5, 0.5f, false},
    {"behind the eye", 0, 0, 5, 0.5f, true},
    {"around the eye", 0, 0, 0, 1.0f, false},
    {"far to the left", -20, 0, -5, 0.5f, true},
    {"over the left edge", -3.0f, 0, -5, 0.5f, false},
    {"just beyond the left edge, within the margin", -3.6f, 0, -5, 0.5f, false},
    {"beyond the left edge and the margin", -3.8f, 0, -5, 0.5f, true},
    {"above the top edge", 0, 3.0f, -5, 0.5f, true},
    {"beyond the far plane", 0, 0, -120, 0.5f, true},
};

// Fills a column-major matrix as GL expects it, for an eye looking down the negative z axis. The
// -1 in clip[11] makes w the depth in front of the eye, so w is negative for points behind it.
// Depth 0.1 lands on -1 after the division by w and depth 100 on 1.
void frameProjection(float clip[16]) {
    // Pi / 8 is half of the 45 degree field of view. f is about 2.414, and clip[0] about 1.811
    // after the division by the aspect ratio.
    const float f = 1.0f / std::tan(3.14159265f / 8);
    std::fill(clip, clip + 16, 0.0f);
    clip[0] = f / (4.0f / 3.0f);
    clip[5] = f;
    clip[10] = (100.0f + 0.1f) / (0.1f - 100.0f);
    clip[11] = -1.0f;
    clip[14] = 2 * 100.0f * 0.1f / (0.1f - 100.0f);
}

TEST(Box, OutsideViewOnlyWhenAllCornersAreBeyondOneSide) {
    float clip[16];
    frameProjection(clip);
    for (const ViewCase& c : kViews)
        EXPECT_EQ(c.outside, Box::outsideView(clip, c.x, c.y, c.z, c.half, 0.05f)) << c.what;
}

struct FootprintCase {
    const char* what;
    float x, y, z, half;
    // Bounds are inclusive pixels, clamped to the window. For the box over the left edge the
    // rightmost corner is x -2.5 at depth 5.5, which lands on pixel 70.8; with the padding of 4
    // that makes 74, while the left bound stops at 0. A box that reaches the plane of the eye
    // can't be divided by its w and gets the whole window, 0 to 799 by 0 to 599.
    Box::Rect expected;
};

// In the 800 x 600 window of the frame's projection. The box at depth 5 has
// its near face at depth 4.5, from x 319.5 to 480.5 and y 219.5 to 380.5,
// widened by 4 pixels.
const FootprintCase kFootprints[] = {
    {"in front", 0, 0, -5, 0.5f, {315, 215, 484, 384}},
    {"over the left edge", -3.0f, 0, -5, 0.5f, {0, 215, 74, 384}},
    {"beyond the left edge", -20, 0, -5, 0.5f, {0, 215, -1, 384}},
    {"around the eye", 0, 0, 0, 1.0f, {0, 0, 799, 599}},
    {"level with the eye", 3, 0, -0.5f, 0.5f, {0, 0, 799, 599}},
};

TEST(Box, FootprintHoldsTheProjectedCornersOrTheWholeWindow) {
    float clip[16];
    frameProjection(clip);
    for (const FootprintCase& c : kFootprints) {
        const Box::Rect r = Box::footprint(clip, 800, 600, c.x, c.y, c.z, c.half, Box::kFootprintPad);
        // An empty rectangle has no particular coordinates, so only its emptiness is compared. The
        // expected one is empty because its x1 of -1 lies before its x0 of 0.
        if (c.expected.empty()) {
            EXPECT_TRUE(r.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(c.expected.x0, r.x0) << c.what;
        EXPECT_EQ(c.expected.y0, r.y0) << c.what;
        EXPECT_EQ(c.expected.x1, r.x1) << c.what;
        EXPECT_EQ(c.expected.y1, r.y1) << c.what;
    }
    // The rectangle none ends before it starts. Uniting with it must leave the other operand
    // alone, whichever side it stands on: counting its corner would pull x0 from 10 down to 1.
    const Box::Rect a = {10, 20, 30, 40}, b = {25, 5, 50, 35}, none = {1, 1, 0, 0};
    const Box::Rect both = Box::unite(a, b);
    EXPECT_TRUE(both.x0 == 10 && both.y0 == 5 && both.x1 == 50 && both.y1 == 40);
    EXPECT_EQ(a.x1, Box::unite(none, a).x1);
    EXPECT_EQ(a.x0, Box::unite(a, none).x0);
}

struct ClippingCase {
    float x, half;
    // Three answers, since a corner very near the border may fall on either side once the
    // transform has rounded it. The corner at 0.498 + 0.5 = 0.998 is surely inside and the one at
    // 1.002 surely outside, while 0.9999, 1 and 1.0003 are too close to tell.
    Box::Clipping expected;
};

// Under the identity the view volume is the cube from -1 to 1.
const ClippingCase kClippings[] = {
    {0.0f, 0.5f, Box::Clipping::none},      {0.498f, 0.5f, Box::Clipping::none},
    {0.4999f, 0.5f, Box::Clipping::unsure}, {0.5f, 0.5f, Box::Clipping::unsure},
    {0.5003f, 0.5f, Box::Clipping::unsure}, {0.502f, 0.5f, Box::Clipping::some},
    {-0.9f, 0.5f, Box::Clipping::some},     {0.0f, 1.5f, Box::Clipping::some},
};

TEST(Box, ClippingIsToldOnlyBeyondTheRoundingOfTheTransform) {
    float identity[16] = {0};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
    for (const ClippingCase& c : kClippings)
        EXPECT_EQ(c.expected, Box::clipping(identity, c.x, 0, 0, c.half)) << c.x << " " << c.half;
    // Behind the eye every corner needs clipping.
    float clip[16];
    // At z 5 the w of all eight corners is negative, so none can satisfy -w <= x <= w. The same
    // box at z -5 lies wholly inside the view.
    frameProjection(clip);
    EXPECT_EQ(Box::Clipping::some, Box::clipping(clip, 0, 0, 5, 0.5f));
    EXPECT_EQ(Box::Clipping::none, Box::clipping(clip, 0, 0, -5, 0.5f));
}

TEST(Box, RotateTurnsTheMatrixAsGlRotateDoes) {
    // A translation by (1, 0, 0), then a quarter turn about z: the point
    // (1, 0, 0) turns to (0, 1, 0) before it moves, to (1, 1, 0).
    float m[16] = {0};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    m[12] = 1.0f;
    // The axis has length 2 on purpose: it must be normalised before use, or the turn would also
    // distort the point. The matrix is changed in place and the rotation is multiplied on its
    // right, so it applies to points before the translation does.
    Box::rotate(m, 90, 0, 0, 2);
    const float p[4] = {1, 0, 0, 1};
    float q[4];
    // Multiplies the column-major matrix by the column vector p: the element of a row and a column
    // is m[4 * column + row].
    for (int row = 0; row < 4; ++row)
        q[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
    EXPECT_NEAR(1.0f, q[0], 1e-6f);
    EXPECT_NEAR(1.0f, q[1], 1e-6f);
    EXPECT_NEAR(0.0f, q[2], 1e-6f);
    EXPECT_NEAR(1.0f, q[3], 1e-6f);
    // No axis, no turn.
    const float before = m[1];
    // A zero axis can't be normalised, as that would divide by zero. m[1] is about 1 after the
    // quarter turn, and another 30 degrees about z would bring it down to 0.87, so an unchanged
    // value shows that nothing turned.
    Box::rotate(m, 30, 0, 0, 0);
    EXPECT_EQ(before, m[1]);
}

struct LayerCase {
    const char* what;
    Box::Rect footprint;
    // A box goes one layer above the highest one found in the cells it touches. Cells are coarser
    // than pixels: the box at x 0 to 3, y 15 to 18 touches the cell row of y 8 to 15, which the
    // box of layer 1 also entered, and so gets layer 2 without sharing a pixel. An empty footprint
    // touches no cell and stays in layer 0.
    int layer;
};

// Boxes in the order they are drawn, in an 80 x 60 viewport of 8-pixel cells.
const LayerCase kLayerCases[] = {
    {"first", {0, 0, 9, 9}, 0},
    {"apart from it", {40, 40, 49, 49}, 0},
    {"over the first", {5, 5, 14, 14}, 1},
    {"over that one only", {12, 12, 20, 20}, 2},
    {"over the second only", {45, 30, 55, 41}, 1},
    {"sharing cells but no pixel with the first two", {0, 15, 3, 18}, 2},
    {"empty", {30, 30, 29, 29}, 0},
    {"the whole viewport", {0, 0, 79, 59}, 3},
    {"anywhere after it", {70, 0, 71, 1}, 4},
};

TEST(BoxLayers, EachBoxGoesAboveEveryEarlierBoxItMayMeet) {
    BoxLayers layers;
    layers.reset(80, 60);
    for (const LayerCase& c : kLayerCases)
        EXPECT_EQ(c.layer, layers.add(c.footprint)) << c.what;
    EXPECT_EQ(5, layers.layers());
    layers.sort();
    // Layer after layer, each in the order the boxes came.
    const std::vector<int> expected = {0, 1, 6, 2, 4, 3, 5, 7, 8};
    EXPECT_EQ(expected, layers.order());
    // One entry more than there are layers: first(5) is the total of 9 boxes, so layer n covers
    // the positions from first(n) up to but not including first(n + 1), the last layer included.
    const int firsts[] = {0, 3, 5, 7, 8, 9};
    for (int layer = 0; layer <= layers.layers(); ++layer)
        EXPECT_EQ(firsts[layer], layers.first(layer)) << layer;
    // A new frame starts from nothing.
    layers.reset(80, 60);
    // The footprint added after the reset got layer 1 in the frame before. It gets 0 now, which
    // shows that the cells were cleared along with the count.
    EXPECT_EQ(0, layers.layers());
    EXPECT_EQ(0, layers.add(Box::Rect{5, 5, 14, 14}));
}

TEST(BoxLayers, AFrameIsHandedOverInAFewParts) {
    // Boxes on top of each other, one layer each: a part is a sixth of the
    // boxes, but never fewer than 96.
    const struct {
        int boxes;
        // Layers at which a new part begins; layer 0 isn't listed, as the first part starts there
        // anyway. A sixth of 300 boxes is 50, so the minimum of 96 applies and the last part holds
        // the remaining 12. A sixth of 1200 is 200, which gives six parts.
        std::vector<int> starts;
    } cases[] = {{90, {}}, {300, {96, 192, 288}}, {1200, {200, 400, 600, 800, 1000}}};
    for (const auto& c : cases) {
        BoxLayers layers;
        layers.reset(80, 60);
        for (int i = 0; i < c.boxes; ++i)
            layers.add(Box::Rect{0, 0, 9, 9});
        layers.sort();
        std::vector<int> starts;
        for (int layer = 0; layer < layers.layers(); ++layer)
            if (layers.startsPart(layer))
                starts.push_back(layer);
        EXPECT_EQ(c.starts, starts) << c.boxes;
    }
}

// The octree's cubes of one depth, found by walking it.
void collect(const Cubes::cube& c, int depth, int wanted, std::vector<const Cubes::cube*>& out) {
    if (depth == wanted) {
        out.push_back(&c);
        return;
    }
    // A fatal assertion can only be used in a function that returns void, which is why the cubes
    // come back through out. It ends this call alone; the callers go on with their next child.
    ASSERT_NE(nullptr, c.children) << depth;
    // Children are visited in index order, so the last cube collected is the one reached through
    // child 7 at every step.
    for (int i = 0; i < 8; ++i)
        collect(c.children[i], depth + 1, wanted, out);
}

TEST(Cubes, EachDepthOfTheOctreeTilesTheRootCube) {
    Cubes cubes;
    AM::ArchiveManager archives;
    cubes.setup(archives);
    for (int depth = 0; depth <= Cubes::kFinestDepth; ++depth) {
        std::vector<const Cubes::cube*> level;
        collect(cubes.root, 0, depth, level);
        const int n = 1 << depth;
        ASSERT_EQ(static_cast<size_t>(n * n * n), level.size()) << depth;
        std::set<std::tuple<int, int, int>> cells;
        for (const Cubes::cube* c : level) {
            // Centres of the cells of side 2 / n: (2 k + 1) / n - 1.
            const float kx = (c->x + 1) * n / 2 - 0.5f, ky = (c->y + 1) * n / 2 - 0.5f,
                        kz = (c->z + 1) * n / 2 - 0.5f;
            // The exact comparison works because the centres are sums of powers of two, which
            // floats hold without rounding. At depth 1 a centre of 0.5 gives 1.5 * 2 / 2 - 0.5 =
            // 1.
            EXPECT_EQ(std::round(kx), kx) << depth;
            EXPECT_EQ(std::round(ky), ky) << depth;
            EXPECT_EQ(std::round(kz), kz) << depth;
            cells.insert(std::make_tuple(static_cast<int>(kx), static_cast<int>(ky), static_cast<int>(kz)));
            if (depth == Cubes::kFinestDepth) {
                EXPECT_EQ(nullptr, c->children);
            }
        }
        // As many distinct cells as cubes means that no two cubes share a place.
        EXPECT_EQ(level.size(), cells.size()) << depth;
        for (const auto& cell : cells) {
            EXPECT_GE(std::get<0>(cell), 0);
            EXPECT_LT(std::get<0>(cell), n);
        }
    }
    // Children are numbered 4 zi + 2 yi + xi.
    const Cubes::cube& last = cubes.root.children[7];
    const Cubes::cube& second = cubes.root.children[1];
    EXPECT_EQ(0.5f, last.x);
    EXPECT_EQ(0.5f, last.z);
    EXPECT_EQ(0.5f, second.x);
    EXPECT_EQ(-0.5f, second.y);
    EXPECT_EQ(-0.5f, second.z);
}

struct PlacementCase {
    int depth;
    // At depth 2, n is 4: half 0.25, faces 1 - 0.16 = 0.84 and outline 1 - 0.4 = 0.6. The values
    // aren't clamped, so depth 4 goes below zero and whoever draws with them has to expect that.
    float half, faceAlpha, outlineAlpha;
};

// With alpha 1: half-size 1 / n, faces alpha - 0.01 n^2, outline alpha - 0.1 n.
const PlacementCase kPlacements[] = {
    {0, 1.0f, 0.99f, 0.9f},   {1, 0.5f, 0.96f, 0.8f},      {2, 0.25f, 0.84f, 0.6f},
    {3, 0.125f, 0.36f, 0.2f}, {4, 0.0625f, -1.56f, -0.6f},
};

TEST(Cubes, PlacementOfEachDepth) {
    Cubes cubes;
    AM::ArchiveManager archives;
    cubes.setup(archives);
    cubes.alpha = 1.0f;
    cubes.explode = 1.0f;
    for (const PlacementCase& c : kPlacements) {
        std::vector<const Cubes::cube*> level;
        collect(cubes.root, 0, c.depth, level);
        // An explode of 1 leaves the centres where the octree put them, so p.x can be compared
        // exactly with the cube's own x.
        const Cubes::Placement p = cubes.placement(*level.back(), c.depth);
        EXPECT_FLOAT_EQ(c.half, p.half) << c.depth;
        EXPECT_FLOAT_EQ(c.faceAlpha, p.faceAlpha) << c.depth;
        EXPECT_FLOAT_EQ(c.outlineAlpha, p.outlineAlpha) << c.depth;
        EXPECT_EQ(level.back()->x, p.x) << c.depth;
    }
    // Explode spreads the centres; 0 puts every cube at the origin.
    const Cubes::cube& corner = cubes.root.children[7].children[7];
    cubes.explode = 2.5f;
    // The last child of the last child is centred on 0.5 + 0.25 = 0.75 on each axis.
    EXPECT_FLOAT_EQ(2.5f * 0.75f, cubes.placement(corner, 2).y);
    cubes.explode = 0.0f;
    const Cubes::Placement still = cubes.placement(corner, 2);
    EXPECT_EQ(0.0f, still.x + still.y + still.z);
}

TEST(Cubes, AnyTriggerStepsTheLevelAndAResetReturnsToTheRoot) {
    Cubes cubes;
    EXPECT_EQ(0, cubes.level);
    // Neither the name nor the value of a trigger matters, even when one is empty: each call adds
    // one to the level. No setup is needed for this.
    cubes.executeTrigger(0, "step", "");
    cubes.executeTrigger(0, "", "anything");
    cubes.executeTrigger(0, "alpha", "10");
    EXPECT_EQ(3, cubes.level);
    cubes.executeTrigger(0, "x", "1");
    cubes.executeTrigger(0, "x", "1");
    cubes.executeTrigger(0, "x", "1");
    EXPECT_EQ(6, cubes.level);
    cubes.resetTriggers();
    EXPECT_EQ(0, cubes.level);
}

TEST(Cubes, Splines) {
    Cubes cubes;
    EXPECT_EQ(0.0f, cubes.alpha + cubes.explode + cubes.zoom + cubes.bounce);
    EXPECT_EQ(1.0f, cubes.scale);
    // Explode and alpha arrive in tenths, so 15 becomes 1.5 and 8 becomes 0.8, while zoom and
    // bounce are taken as they come. Names are case-sensitive: "Zoom" must not overwrite the zoom
    // of 1.5, and "scale" isn't a spline, so scale keeps its 1.
    cubes.updateSpline(0, "explode", 15);
    cubes.updateSpline(0, "zoom", 1.5f);
    cubes.updateSpline(0, "alpha", 8);
    cubes.updateSpline(0, "bounce", 0.25f);
    cubes.updateSpline(0, "Zoom", 9);
    cubes.updateSpline(0, "scale", 9);
    EXPECT_FLOAT_EQ(1.5f, cubes.explode);
    EXPECT_FLOAT_EQ(1.5f, cubes.zoom);
    EXPECT_FLOAT_EQ(0.8f, cubes.alpha);
    EXPECT_FLOAT_EQ(0.25f, cubes.bounce);
    EXPECT_EQ(1.0f, cubes.scale);
}

TEST(Infinity, TheLatticeRunsFromMinusToPlusEighteen) {
    Infinity infinity;
    AM::ArchiveManager archives;
    infinity.setup(archives);
    struct {
        // There are 13 points to an axis, 3 apart, with z running fastest: the index is 169 xi +
        // 13 yi + zi. The middle point has 6 for each, 1014 + 78 + 6 = 1098.
        int index;
        float x, y, z;
    } const cases[] = {{0, -18, -18, -18},   {1, -18, -18, -15}, {13, -18, -15, -18},
                       {169, -15, -18, -18}, {1098, 0, 0, 0},    {Infinity::kPoints - 1, 18, 18, 18}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.x, infinity.points[c.index].x) << c.index;
        EXPECT_EQ(c.y, infinity.points[c.index].y) << c.index;
        EXPECT_EQ(c.z, infinity.points[c.index].z) << c.index;
    }
    infinity.updateSpline(0, "alpha", 4);
    EXPECT_FLOAT_EQ(0.4f, infinity.alpha);
}

struct StepCase {
    // The distance is 15 * deltaTime, and whole periods are then taken off or added. From 1 a step
    // of 10 s reaches 151, which holds 42 periods; from 2 a step of -10 s reaches -148, and 43
    // periods bring it up to 3.36.
    float from, deltaTime, to;
};

// Fifteen units a second, wrapped into one period of 3.52.
const StepCase kSteps[] = {
    {3.0f, 0.1f, 0.98f},     // 4.5 wraps once
    {0.0f, 0.0f, 0.0f},      // a paused frame stays
    {1.0f, 0.1f, 2.5f},      // no wrap
    {0.0f, -0.001f, 3.505f}, // a seek backward wraps below 0 to just under 3.52
    {1.0f, 10.0f, 151.0f - 42 * 3.52f},
    {2.0f, -10.0f, 3.52f * 43 - 148.0f},
    {0.5f, 3.52f / 15, 0.5f}, // one whole period
};

TEST(Infinity, AdvanceWrapsIntoOnePeriod) {
    // Floats near 151 are about 1.5e-5 apart, so the tolerance has to allow for the rounding of
    // the longest steps.
    for (const StepCase& c : kSteps)
        EXPECT_NEAR(c.to, Infinity::advance(c.from, c.deltaTime), 2e-5f) << c.from << " + " << c.deltaTime;
}

TEST(Infinity, AdvanceStaysInItsPeriodAfterAnyStep) {
    const float steps[] = {1e6f,
                           -1e6f,
                           3600.0f,
                           -3600.0f,
                           1e30f,
                           -1e30f,
                           FLT_MAX,
                           -FLT_MAX,
                           FLT_MIN,
                           -FLT_MIN,
                           1e-30f,
                           -1e-30f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    // The result must be at least 0 and strictly below the period for the extremes as well.
    // FLT_MAX times 15 overflows to infinity, and a NaN result would fail both comparisons. A tiny
    // negative step from 0 is the subtle one: adding the period to -1e-30 rounds to the period
    // itself, which is already out of range.
    float position = 0.0f;
    for (float step : steps)
        for (float from : {0.0f, 1.7f, 3.5199997f}) {
            position = Infinity::advance(from, step);
            EXPECT_GE(position, 0.0f) << from << " + " << step;
            EXPECT_LT(position, Infinity::kPeriod) << from << " + " << step;
        }
    // A step that the period cannot change as a float, whose subtraction one
    // period at a time would never end.
    EXPECT_NEAR(std::fmod(15.0 * 1e9, 3.52f), Infinity::advance(0.0f, 1e9f), 1e-3);
}

} // namespace
