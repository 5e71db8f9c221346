/*
 * Checks the tools that rework a submesh: bounding boxes, merging equal vertices, and reordering
 * triangles for the vertex cache. Merging and reordering renumber vertices, so the index list, the
 * per-vertex lists and the bone weights must change together. To test that, the grid builder
 * derives normals, channels, colours and weights from the position by small functions, and the
 * checks compute them again from wherever the position has moved. Triangles are compared by
 * position, since their numbers change. Bad file data must throw before anything is altered;
 * optimising merges first and then reorders.
 */
#include "y3d_bonegroup.h"
#include "y3d_exception.h"
#include "y3d_mesh.h"
#include "y3d_submesh.h"
#include "ytd_utils.h"

#include <gtest/gtest.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

using MathBase::AABBpointsf;
using MathBase::Vector3f;
using y3d::Color4f;
using ytd::Utils;

namespace {

// The merge threshold that the cases below probe at, below and above its value.
const float kEps = 1e-6f;

// Gives the same empty result for a missing and an empty index list, so tests that care about the
// difference look at mIndices itself.
std::vector<y3d::uint32> indicesOf(const y3d::Submesh& sub) {
    std::vector<y3d::uint32> out;
    if (sub.mIndices) {
        for (const y3d::Index& i : *sub.mIndices)
            out.push_back(i.mIndex);
    }
    return out;
}

// Returns a copy, so a result taken before a tool runs is not changed by it.
std::vector<Vector3f> listOf(const y3d::UVWList* list) {
    return list ? list->mList : std::vector<Vector3f>();
}

// Turns the outcome into text so that one comparison covers both the throw and its message.
// Exceptions of other types pass through to the test framework.
std::string thrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const y3d::Exception& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

// Every per-vertex stream of a vertex is a function of its position, so a test
// can tell whether the streams moved together.
Vector3f normalFor(const Vector3f& p) {
    return Vector3f(p.x * 0.5f, p.y + 1, 1);
}
// The channel number enters u and w, so channels that trade places are noticed.
Vector3f uvFor(const Vector3f& p, float channel) {
    return Vector3f(p.x / 16 + channel, p.y / 16, channel);
}
Color4f colorFor(const Vector3f& p, float channel) {
    return Color4f(p.x, p.y, channel, 1);
}
float weightFor(const Vector3f& p) {
    return p.x * 0.01f + p.y;
}

// Positions (x, y, 0) of a (w + 1) x (h + 1) grid plus `unused` vertices that no
// triangle names, with a normal, three texture channels, two colour channels and
// a bone group (every other vertex) derived from the position; the triangles are
// shuffled.
void fillGrid(y3d::Submesh& sub, unsigned int w, unsigned int h, unsigned int unused, unsigned int seed) {
    std::vector<Vector3f> positions;
    // Row by row, which gives grid vertex (x, y) the number y * (w + 1) + x.
    for (unsigned int y = 0; y <= h; ++y) {
        for (unsigned int x = 0; x <= w; ++x)
            positions.push_back(Vector3f(float(x), float(y), 0));
    }
    // They lie at (-1, -1), (-2, -1) and so on, outside the grid, so they equal no grid vertex.
    for (unsigned int u = 0; u < unused; ++u)
        positions.push_back(Vector3f(-1.0f - u, -1, 0));
    std::vector<std::array<y3d::uint32, 3>> triangles;
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            // The four corners of a cell. With w = 3 the first cell has a = 0, b = 1, c = 4, d = 5
            // and gives the triangles 0 1 5 and 0 5 4, wound the same way.
            const y3d::uint32 a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    }
    // A given seed repeats the same order within one build; the standard leaves the algorithm of
    // shuffle open, so tests must not hard-code the order.
    std::mt19937 random(seed);
    std::shuffle(triangles.begin(), triangles.end(), random);
    std::vector<y3d::Index> indices;
    for (const auto& t : triangles)
        indices.insert(indices.end(), t.begin(), t.end());

    std::vector<Vector3f> normals, uv0, uv1, uv2;
    std::vector<Color4f> c0, c1;
    y3d::BoneGroup* group = sub.addBoneGroup("arm");
    for (size_t v = 0; v < positions.size(); ++v) {
        const Vector3f& p = positions[v];
        normals.push_back(normalFor(p));
        uv0.push_back(uvFor(p, 0));
        uv1.push_back(uvFor(p, 1));
        uv2.push_back(uvFor(p, 2));
        c0.push_back(colorFor(p, 0));
        c1.push_back(colorFor(p, 1));
        // Weights exist for even vertices, so the entry for vertex v is at position v / 2 in the
        // group.
        if (v % 2 == 0)
            group->addWeight(static_cast<unsigned int>(v), weightFor(p));
    }
    sub.setPositions(positions);
    sub.setNormals(normals);
    sub.addUVW(uv0);
    sub.addUVW(uv1);
    sub.addUVW(uv2);
    sub.addColors(c0);
    sub.addColors(c1);
    sub.setIndices(indices);
}

// Every stream of every vertex still belongs to that vertex's position, and the
// bone group weights the vertices it weighted before (by position).
void expectStreamsInStep(const y3d::Submesh& sub, size_t weighted) {
    // Compares the lists with the positions as they are now, not with a saved state. A failed
    // ASSERT leaves this helper but not the calling test.
    const size_t n = sub.mPositions->size();
    ASSERT_EQ(sub.mNormals->size(), n);
    ASSERT_EQ(sub.mUVWs.size(), 3u);
    ASSERT_EQ(sub.mColors.size(), 2u);
    for (size_t v = 0; v < n; ++v) {
        const Vector3f& p = (*sub.mPositions)[v];
        EXPECT_EQ((*sub.mNormals)[v], normalFor(p)) << v;
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(sub.mUVWs[c]->size(), n);
            EXPECT_EQ((*sub.mUVWs[c])[v], uvFor(p, float(c))) << v;
        }
        for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(sub.mColors[c]->size(), n);
            EXPECT_EQ((*sub.mColors[c])[v], colorFor(p, float(c))) << v;
        }
    }
    ASSERT_EQ(sub.mBoneGroups.size(), 1u);
    EXPECT_EQ(sub.mBoneGroups[0]->mWeights.size(), weighted);
    for (const y3d::BoneGroupWeight& w : sub.mBoneGroups[0]->mWeights) {
        ASSERT_LT(w.mVertex, n);
        EXPECT_EQ(w.mWeight, weightFor((*sub.mPositions)[w.mVertex]));
    }
}

// The triangles as position triples, each rotated to start at its smallest
// corner, sorted: equal for the same triangles with the same winding.
std::vector<std::array<float, 9>> trianglesByPosition(const y3d::Submesh& sub) {
    std::vector<std::array<float, 9>> set;
    const std::vector<y3d::uint32> idx = indicesOf(sub);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        std::array<std::array<float, 3>, 3> corners;
        for (int k = 0; k < 3; ++k) {
            const Vector3f& p = (*sub.mPositions)[idx[i + k]];
            corners[k] = {p.x, p.y, p.z};
        }
        // Rotating to the smallest corner keeps the winding: B C A and C A B both become A B C,
        // while the flipped A C B stays different.
        const int first = int(std::min_element(corners.begin(), corners.end()) - corners.begin());
        std::array<float, 9> t;
        for (int k = 0; k < 3; ++k)
            std::copy(corners[(first + k) % 3].begin(), corners[(first + k) % 3].end(), t.begin() + 3 * k);
        set.push_back(t);
    }
    // Sorting removes the triangle order from the comparison but keeps duplicates, so a lost or
    // doubled triangle shows.
    std::sort(set.begin(), set.end());
    return set;
}

// In first-use numbering an index is at most one above the largest seen so far: 0 1 2 2 1 3
// passes, 0 2 fails because 1 was skipped.
void expectFirstUseNumbering(const std::vector<y3d::uint32>& idx) {
    ASSERT_FALSE(idx.empty());
    EXPECT_EQ(idx[0], 0u);
    y3d::uint32 largest = 0;
    for (size_t i = 0; i < idx.size(); ++i) {
        ASSERT_LE(idx[i], largest + 1) << i;
        largest = std::max(largest, idx[i]);
    }
}

} // namespace

TEST(UtilsBoundingBox, CoversThePositionsThatTheIndicesUse) {
    y3d::Submesh sub;
    sub.setPositions({{0, 0, 0}, {1, 2, 3}, {-1, 5, 0}, {9, 9, 9}});
    // Vertex 3 at (9, 9, 9) is in no triangle and must not widen the box.
    sub.setIndices({0, 1, 2});
    Utils::updateBoundingBox(&sub, false);
    EXPECT_TRUE(sub.mHasBoundingBox);
    EXPECT_EQ(sub.mBoundingBox.min, Vector3f(-1, 0, 0));
    EXPECT_EQ(sub.mBoundingBox.max, Vector3f(1, 5, 3));

    // A kept box stays unless forced.
    sub.setIndices({3, 3, 3});
    Utils::updateBoundingBox(&sub, false);
    EXPECT_EQ(sub.mBoundingBox.max, Vector3f(1, 5, 3));
    Utils::updateBoundingBox(&sub, true);
    EXPECT_EQ(sub.mBoundingBox.min, Vector3f(9, 9, 9));
    EXPECT_EQ(sub.mBoundingBox.max, Vector3f(9, 9, 9));
}

TEST(UtilsBoundingBox, FileDataWithoutUsablePositionsThrows) {
    const std::string noIndices = "Tool::updateBoundingbox; 0 indices!";
    y3d::Submesh boxed;
    boxed.setPositions({{1, 1, 1}});
    boxed.setBoundingBox(AABBpointsf(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    // A box that is already present does not skip the index check: even with force false the call
    // throws.
    EXPECT_EQ(thrownBy([&] { Utils::updateBoundingBox(&boxed, false); }), noIndices);
    boxed.setIndices(std::vector<y3d::Index>());
    EXPECT_EQ(thrownBy([&] { Utils::updateBoundingBox(&boxed, true); }), noIndices);

    y3d::Submesh noPositions;
    noPositions.setIndices({0, 0, 0});
    EXPECT_THROW(Utils::updateBoundingBox(&noPositions, true), y3d::Exception);

    y3d::Submesh pastTheEnd;
    pastTheEnd.setPositions({{1, 1, 1}, {2, 2, 2}});
    pastTheEnd.setIndices({0, 1, 2});
    EXPECT_THROW(Utils::updateBoundingBox(&pastTheEnd, true), y3d::Exception);
    // Index 2 is past the two positions; the failure must not leave a half-computed box marked as
    // present.
    EXPECT_FALSE(pastTheEnd.mHasBoundingBox);
}

TEST(UtilsBoundingBox, MeshBoxSurroundsItsSubmeshes) {
    y3d::Mesh empty("e");
    EXPECT_EQ(thrownBy([&] { Utils::updateBoundingBoxes(&empty, true); }),
              "Tool::updateBoundingbox; 0 indices!");

    y3d::Mesh mesh("m");
    y3d::Submesh* a = mesh.addSubmesh("a");
    a->setPositions({{0, 0, 0}, {1, 1, 1}});
    a->setIndices({0, 1, 1});
    y3d::Submesh* b = mesh.addSubmesh("b");
    b->setPositions({{5, -2, 0.5f}});
    b->setIndices({0, 0, 0});
    // With force false a submesh's own box is kept and counts.
    b->setBoundingBox(AABBpointsf(Vector3f(4, -3, 0), Vector3f(6, -1, 2)));
    // Submesh a gets its box computed, (0, 0, 0) to (1, 1, 1), and b keeps the wider one set
    // above; the mesh box spans both.
    Utils::updateBoundingBoxes(&mesh, false);
    EXPECT_TRUE(mesh.mHasBoundingBox);
    EXPECT_EQ(mesh.mBoundingBox.min, Vector3f(0, -3, 0));
    EXPECT_EQ(mesh.mBoundingBox.max, Vector3f(6, 1, 2));

    // Forcing recomputes the submeshes too: b shrinks to its single point (5, -2, 0.5), and the
    // mesh box follows.
    Utils::updateBoundingBoxes(&mesh, true);
    EXPECT_EQ(b->mBoundingBox.min, Vector3f(5, -2, 0.5f));
    EXPECT_EQ(mesh.mBoundingBox.min, Vector3f(0, -2, 0));
    EXPECT_EQ(mesh.mBoundingBox.max, Vector3f(5, 1, 1));

    // A mesh that has a box keeps it unless forced.
    a->setPositions({{-7, 0, 0}, {1, 1, 1}});
    Utils::updateBoundingBoxes(&mesh, false);
    EXPECT_EQ(mesh.mBoundingBox.min, Vector3f(0, -2, 0));
}

TEST(UtilsMerge, FourVerticesBecomeThree) {
    y3d::Submesh sub;
    sub.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    sub.setNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    sub.setIndices({0, 1, 2, 2, 1, 3});
    Utils::mergeVertices(&sub);
    // Vertex 2 equals vertex 0 and takes its number; vertex 3 moves up to 2 to close the gap.
    EXPECT_EQ(indicesOf(sub), std::vector<y3d::uint32>({0, 1, 0, 0, 1, 2}));
    EXPECT_EQ(listOf(sub.mPositions), std::vector<Vector3f>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(listOf(sub.mNormals).size(), 3u);
}

TEST(UtilsMerge, ThresholdsOfEachStream) {
    struct Case {
        const char* what;
        std::function<void(y3d::Submesh&)> differ; // makes vertex 1 differ from vertex 0
        bool merged;
    };
    // Position differences must be below 1e-6 to merge, while in normals, texture channels and
    // colours a difference of exactly 1e-6 still merges. A missing weight counts as a difference.
    const Case kCases[] = {
        {"equal", [](y3d::Submesh&) {}, true},
        {"position x by exactly 1e-6", [](y3d::Submesh& s) { (*s.mPositions)[1].x = kEps; }, false},
        {"position z by half of it", [](y3d::Submesh& s) { (*s.mPositions)[1].z = kEps / 2; }, true},
        {"normal by exactly 1e-6", [](y3d::Submesh& s) { (*s.mNormals)[1].y = kEps; }, true},
        {"normal by twice that", [](y3d::Submesh& s) { (*s.mNormals)[1].y = 2 * kEps; }, false},
        {"channel 0 w by exactly 1e-6", [](y3d::Submesh& s) { (*s.mUVWs[0])[1].z = kEps; }, true},
        {"channel 1 u by twice that", [](y3d::Submesh& s) { (*s.mUVWs[1])[1].x = 2 * kEps; }, false},
        {"channel 2 v", [](y3d::Submesh& s) { (*s.mUVWs[2])[1].y = 0.5f; }, false},
        {"colour channel 1 alpha", [](y3d::Submesh& s) { (*s.mColors[1])[1].a = 0.5f; }, false},
        {"colour by exactly 1e-6", [](y3d::Submesh& s) { (*s.mColors[0])[1].r = kEps; }, true},
        {"bone weight", [](y3d::Submesh& s) { s.mBoneGroups[0]->mWeights[1].mWeight = 0.75f; }, false},
        {"bone weight on one only", [](y3d::Submesh& s) { s.mBoneGroups[0]->mWeights.mList.pop_back(); },
         false},
    };
    for (const Case& c : kCases) {
        y3d::Submesh sub;
        sub.setPositions(std::vector<Vector3f>(2));
        sub.setNormals(std::vector<Vector3f>(2));
        for (int k = 0; k < 3; ++k)
            sub.addUVW(std::vector<Vector3f>(2));
        for (int k = 0; k < 2; ++k)
            sub.addColors(std::vector<Color4f>(2));
        y3d::BoneGroup* group = sub.addBoneGroup("g");
        group->addWeight(0, 0.5f);
        group->addWeight(1, 0.5f);
        // Both vertices are used, so a count of 1 can only come from merging, not from dropping an
        // unused vertex.
        sub.setIndices({0, 1, 1});
        c.differ(sub);
        Utils::mergeVertices(&sub);
        EXPECT_EQ(sub.mPositions->size(), c.merged ? 1u : 2u) << c.what;
        EXPECT_EQ(indicesOf(sub),
                  c.merged ? std::vector<y3d::uint32>({0, 0, 0}) : std::vector<y3d::uint32>({0, 1, 1}))
            << c.what;
        for (const y3d::UVWList* channel : sub.mUVWs)
            EXPECT_EQ(channel->size(), sub.mPositions->size()) << c.what;
        for (const y3d::Submesh::ColorList* channel : sub.mColors)
            EXPECT_EQ(channel->size(), sub.mPositions->size()) << c.what;
        for (const y3d::BoneGroupWeight& w : sub.mBoneGroups[0]->mWeights)
            EXPECT_LT(w.mVertex, sub.mPositions->size()) << c.what;
    }
}

TEST(UtilsMerge, UnusedVerticesGoAndEveryStreamFollows) {
    y3d::Submesh sub;
    // 12 grid vertices, 0 to 11, and the spare ones 12, 13 and 14, of which 13 and 14 are put to
    // use below.
    fillGrid(sub, 3, 2, 3, 5);
    // Vertex 13 copies vertex 2 in every stream but the bone group, which weights
    // only vertex 2; vertex 14 copies vertex 4 whole, weight included.
    sub.setIndices({0, 4, 5, 5, 1, 0, 2, 6, 14, 14, 13, 2});
    for (y3d::UVWList* list : {sub.mPositions, sub.mNormals, sub.mUVWs[0], sub.mUVWs[1], sub.mUVWs[2]}) {
        (*list)[13] = (*list)[2];
        (*list)[14] = (*list)[4];
    }
    for (y3d::Submesh::ColorList* list : sub.mColors) {
        (*list)[13] = (*list)[2];
        (*list)[14] = (*list)[4];
    }
    // Entry 7 belongs to vertex 14 = 2 * 7. Its weight still comes from the old position and would
    // keep 14 apart from 4.
    ASSERT_EQ(sub.mBoneGroups[0]->mWeights[7].mVertex, 14u);
    sub.mBoneGroups[0]->mWeights[7].mWeight = weightFor((*sub.mPositions)[4]);
    Utils::mergeVertices(&sub);
    // Kept in order of old number: 0, 1, 2, 4, 5, 6, 13; 14 is 4.
    EXPECT_EQ(indicesOf(sub), std::vector<y3d::uint32>({0, 3, 4, 4, 1, 0, 2, 5, 3, 3, 6, 2}));
    EXPECT_EQ(sub.mPositions->size(), 7u);
    // Weighted among the kept: old 0, 2, 4 and 6.
    expectStreamsInStep(sub, 4);
}

TEST(UtilsMerge, UnusedStreamsDropAndEmptyOnesStay) {
    y3d::Submesh sub;
    sub.setPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    sub.setNormals({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
    sub.addUVW(std::vector<Vector3f>());
    // Two indices form no triangle; merging looks at single indices and accepts them.
    sub.setIndices({0, 2});
    Utils::mergeVertices(&sub);
    EXPECT_EQ(indicesOf(sub), std::vector<y3d::uint32>({0, 1}));
    EXPECT_EQ(listOf(sub.mPositions), std::vector<Vector3f>({{0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(listOf(sub.mNormals), std::vector<Vector3f>({{0, 0, 1}, {1, 0, 0}}));
    EXPECT_TRUE(sub.mUVWs[0]->empty());

    // Without an index list no vertex is used.
    y3d::Submesh noIndices;
    fillGrid(noIndices, 1, 1, 0, 1);
    // The null pointer removes the index list that fillGrid has set.
    noIndices.setIndices(nullptr);
    Utils::mergeVertices(&noIndices);
    EXPECT_TRUE(noIndices.mPositions->empty());
    EXPECT_TRUE(noIndices.mNormals->empty());
    for (const y3d::UVWList* channel : noIndices.mUVWs)
        EXPECT_TRUE(channel->empty());
    for (const y3d::Submesh::ColorList* channel : noIndices.mColors)
        EXPECT_TRUE(channel->empty());
    EXPECT_TRUE(noIndices.mBoneGroups[0]->mWeights.empty());
    EXPECT_EQ(noIndices.mIndices, nullptr);
}

// File data that the tools cannot renumber throws and leaves the submesh whole.
TEST(UtilsStreams, StreamsOutOfStepThrowBeforeAnyChange) {
    struct Case {
        const char* what;
        std::function<void(y3d::Submesh&)> spoil;
    };
    // The 3 x 3 grid used below has 16 vertices, numbered 0 to 15, so 16 is the first number past
    // the end for indices and weights.
    const Case kCases[] = {
        {"no positions", [](y3d::Submesh& s) { s.setPositions(nullptr); }},
        {"short normals", [](y3d::Submesh& s) { s.mNormals->mList.pop_back(); }},
        {"long channel 1", [](y3d::Submesh& s) { s.mUVWs[1]->push_back(Vector3f()); }},
        {"short channel 2", [](y3d::Submesh& s) { s.mUVWs[2]->mList.pop_back(); }},
        {"short colours", [](y3d::Submesh& s) { s.mColors[1]->mList.pop_back(); }},
        {"index past the positions", [](y3d::Submesh& s) { (*s.mIndices)[4] = 16; }},
        {"weight past the positions", [](y3d::Submesh& s) { s.mBoneGroups[0]->addWeight(16, 1); }},
    };
    for (const Case& c : kCases) {
        // Both tools must make the same checks: 0 merges, 1 reorders.
        for (int tool = 0; tool < 2; ++tool) {
            y3d::Submesh sub;
            fillGrid(sub, 3, 3, 0, 3);
            c.spoil(sub);
            // Taken after the spoiling, so the comparison is with the state the tool was given.
            const std::vector<y3d::uint32> indices = indicesOf(sub);
            const std::vector<Vector3f> normals = listOf(sub.mNormals);
            const y3d::UVWList* positions = sub.mPositions;
            if (tool == 0)
                EXPECT_THROW(Utils::mergeVertices(&sub), y3d::Exception) << c.what;
            else
                EXPECT_THROW(Utils::cacheOptimize(&sub, 16), y3d::Exception) << c.what;
            EXPECT_EQ(indicesOf(sub), indices) << c.what;
            EXPECT_EQ(listOf(sub.mNormals), normals) << c.what;
            EXPECT_EQ(sub.mPositions, positions) << c.what;
        }
    }
}

TEST(UtilsCache, KeepsTheTrianglesAndNumbersVerticesInFirstUse) {
    for (unsigned int seed : {1u, 2u, 3u}) {
        y3d::Submesh sub;
        fillGrid(sub, 9, 7, 3, seed);
        // Saved before the call, because the vertex numbers that the indices use afterwards are
        // new.
        const auto before = trianglesByPosition(sub);
        const size_t weighted = sub.mBoneGroups[0]->mWeights.size();
        Utils::cacheOptimize(&sub, 16);
        EXPECT_EQ(trianglesByPosition(sub), before) << seed;
        expectFirstUseNumbering(indicesOf(sub));
        expectStreamsInStep(sub, weighted);
        // The three vertices that no triangle names close the lists.
        const std::vector<y3d::uint32> idx = indicesOf(sub);
        // The 10 * 8 = 80 grid vertices take the numbers 0 to 79. Unlike merging, reordering keeps
        // the unused ones, here as 80 to 82 in their old order.
        EXPECT_EQ(*std::max_element(idx.begin(), idx.end()), 10u * 8u - 1);
        ASSERT_EQ(sub.mPositions->size(), 10u * 8u + 3);
        for (size_t u = 0; u < 3; ++u)
            EXPECT_EQ((*sub.mPositions)[80 + u], Vector3f(-1.0f - u, -1, 0));
    }
}

TEST(UtilsCache, OrderIsTheFifoOptimisersAndImprovesTheCache) {
    y3d::Submesh sub;
    fillGrid(sub, 30, 30, 0, 7);
    const std::vector<y3d::uint32> input = indicesOf(sub);
    const size_t vertices = sub.mPositions->size();
    std::vector<unsigned int> direct(input.size());
    // The expected result is built by calling the library directly with the same input and cache
    // size.
    meshopt_optimizeVertexCacheFifo(direct.data(), input.data(), input.size(), vertices, 16);
    std::vector<unsigned int> numbers(vertices, ~0u);
    unsigned int next = 0;
    // Renumbers in place by first use, ~0u meaning not numbered yet: 5 2 5 7 becomes 0 1 0 2.
    for (unsigned int& i : direct) {
        if (numbers[i] == ~0u)
            numbers[i] = next++;
        i = numbers[i];
    }
    // acmr is the number of vertex transforms per triangle, so lower is better.
    const float before = meshopt_analyzeVertexCache(input.data(), input.size(), vertices, 16, 0, 0).acmr;
    Utils::cacheOptimize(&sub, 16);
    const std::vector<y3d::uint32> after = indicesOf(sub);
    EXPECT_EQ(after, direct);
    EXPECT_LT(meshopt_analyzeVertexCache(after.data(), after.size(), vertices, 16, 0, 0).acmr, before / 2);
}

TEST(UtilsCache, DegenerateTrianglesStayAndOddCachesWork) {
    y3d::Submesh sub;
    sub.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // 3 3 3 and 0 0 1 have no area. 2 1 3 and 3 1 2 share their corners with opposite winding, so
    // neither may be dropped as a copy.
    sub.setIndices({3, 3, 3, 2, 1, 3, 0, 0, 1, 3, 1, 2});
    const auto before = trianglesByPosition(sub);
    // The submesh is not rebuilt between the passes: a pass starts from the last one's order, and
    // the result must still match the first snapshot. Caches of 1 and 2 hold less than a triangle.
    for (int cache : {1, 2, 3, 64}) {
        Utils::cacheOptimize(&sub, cache);
        EXPECT_EQ(trianglesByPosition(sub), before) << cache;
        expectFirstUseNumbering(indicesOf(sub));
    }
}

TEST(UtilsCache, WithoutTrianglesNothingChanges) {
    y3d::Submesh noIndices;
    noIndices.setPositions({{1, 0, 0}, {0, 1, 0}});
    const y3d::UVWList* positions = noIndices.mPositions;
    Utils::cacheOptimize(&noIndices, 16);
    // The same pointer shows that the list was not even replaced.
    EXPECT_EQ(noIndices.mPositions, positions);
    EXPECT_EQ(noIndices.mIndices, nullptr);
    noIndices.setIndices(std::vector<y3d::Index>());
    Utils::cacheOptimize(&noIndices, 16);
    EXPECT_EQ(noIndices.mPositions, positions);
    EXPECT_EQ(listOf(noIndices.mPositions), std::vector<Vector3f>({{1, 0, 0}, {0, 1, 0}}));

    y3d::Submesh broken;
    broken.setPositions({{1, 0, 0}, {0, 1, 0}});
    // Four indices are not a whole number of triangles.
    broken.setIndices({0, 1, 1, 0});
    EXPECT_THROW(Utils::cacheOptimize(&broken, 16), y3d::Exception);
    EXPECT_EQ(indicesOf(broken), std::vector<y3d::uint32>({0, 1, 1, 0}));
}

TEST(UtilsOptimize, MergesThenReordersEverySubmesh) {
    y3d::Mesh mesh("m");
    for (unsigned int seed : {4u, 5u})
        fillGrid(*mesh.addSubmesh("s"), 6, 6, 2, seed);
    // Same seed as the mesh's first submesh, so both hold the same triangles.
    y3d::Submesh reference;
    fillGrid(reference, 6, 6, 2, 4);
    Utils::mergeVertices(&reference);

    // Zero only merges: the unused vertices go, the order stays.
    y3d::Mesh merged("m");
    fillGrid(*merged.addSubmesh("s"), 6, 6, 2, 4);
    Utils::optimizeMesh(&merged, 0);
    EXPECT_EQ(indicesOf(*merged.mSubmeshes[0]), indicesOf(reference));

    Utils::optimizeMesh(&mesh, 16);
    for (const y3d::Submesh* sub : mesh.mSubmeshes) {
        // 7 * 7 = 49 grid vertices; the 2 unused ones are gone after merging. The even numbers
        // from 0 to 48 give the 25 weights.
        EXPECT_EQ(sub->mPositions->size(), 49u);
        expectFirstUseNumbering(indicesOf(*sub));
        expectStreamsInStep(*sub, 25);
    }
    EXPECT_EQ(trianglesByPosition(*mesh.mSubmeshes[0]), trianglesByPosition(reference));
}

TEST(UtilsDeathTest, CallersMistakesAreProgrammingErrors) {
    y3d::Submesh sub;
    fillGrid(sub, 1, 1, 0, 1);
    // Reordering needs a cache of at least 1, while the optimise call takes 0 as well, which means
    // merging alone.
    EXPECT_DEATH(Utils::cacheOptimize(&sub, 0), "cacheSize>0");
    EXPECT_DEATH(Utils::optimizeSubmesh(nullptr, 4), "submesh!=0");
    EXPECT_DEATH(Utils::optimizeSubmesh(&sub, -1), "cacheSize>=0");
    EXPECT_DEATH(Utils::optimizeMesh(nullptr, 4), "mesh!=0");
    EXPECT_DEATH(Utils::updateBoundingBox(nullptr, true), "submesh");
}
