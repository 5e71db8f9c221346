/*
 * Tests list-only GenerateStrips and RemapIndices by their results: which triangles come back, in
 * what order, and what the outputs hold after a refusal. Several cases pass an index list through
 * generate(), which takes ownership of the returned groups, and compare with triangleSet(), where
 * triangle order does not matter but winding does. The cache size and the lists-only switch
 * outlive a call, so the fixture sets them both before and after each test.
 */
#include "ytd_trianglelists.h"

#include <gtest/gtest.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

using ytd::PrimitiveGroup;

namespace {

// A w x h grid of quads, two triangles each, counter-clockwise, in shuffled
// order, with a degenerate triangle among them.
std::vector<unsigned int> shuffledGrid(unsigned int w, unsigned int h, unsigned int seed) {
    std::vector<std::array<unsigned int, 3>> triangles;
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            // Vertices are numbered row by row, w + 1 to a row. With w = 12, the quad at x = 0, y
            // = 1 has a = 13, b = 14, c = 26 and d = 27; its two triangles share the diagonal a-d.
            const unsigned int a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    }
    // Vertices 3 and 4 must exist in the grid. A 12 x 9 grid gives 216 triangles plus this one, so
    // 651 indices.
    triangles.push_back({3, 3, 4});
    std::mt19937 random(seed);
    std::shuffle(triangles.begin(), triangles.end(), random);
    std::vector<unsigned int> indices;
    for (const auto& t : triangles)
        indices.insert(indices.end(), t.begin(), t.end());
    return indices;
}

// Each triangle rotated to start at its smallest index, then sorted: equal for
// the same triangles with the same winding in any order.
std::vector<std::array<unsigned int, 3>> triangleSet(const unsigned int* indices, size_t count) {
    std::vector<std::array<unsigned int, 3>> set;
    // Writing the bound as i + 2 < count avoids unsigned wraparound at count 0 and leaves out an
    // incomplete last triple.
    for (size_t i = 0; i + 2 < count; i += 3) {
        const unsigned int* t = indices + i;
        // Rotating keeps the winding, which sorting the three corners would lose: (5, 2, 9) gives
        // first = 1 and becomes (2, 9, 5), while the reversed (9, 2, 5) becomes (2, 5, 9).
        const int first = t[0] <= t[1] && t[0] <= t[2] ? 0 : (t[1] <= t[2] ? 1 : 2);
        set.push_back({t[first], t[(first + 1) % 3], t[(first + 2) % 3]});
    }
    std::sort(set.begin(), set.end());
    return set;
}

struct Generated {
    std::unique_ptr<PrimitiveGroup[]> groups;
    unsigned int count = 0;
    bool ok = false;
};

Generated generate(const std::vector<unsigned int>& indices, bool validate = false) {
    Generated g;
    // The outputs start as a non-null pointer and 77, so the refusal test passes only if
    // GenerateStrips itself resets them to null and 0.
    PrimitiveGroup* groups = reinterpret_cast<PrimitiveGroup*>(1);
    g.count = 77;
    g.ok = ytd::GenerateStrips(indices.data(), static_cast<unsigned int>(indices.size()), &groups, &g.count,
                               validate);
    g.groups.reset(groups);
    return g;
}

class TriangleLists : public ::testing::Test {
protected:
    void SetUp() override {
        ytd::SetCacheSize(16);
        ytd::SetListsOnly(true);
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(TriangleLists, OneGroupOfEveryTriangleWithItsWinding) {
    const std::vector<unsigned int> input = shuffledGrid(12, 9, 1);
    for (bool validate : {false, true}) {
        const Generated g = generate(input, validate);
        ASSERT_TRUE(g.ok);
        ASSERT_EQ(g.count, 1u);
        EXPECT_EQ(g.groups[0].type, ytd::kTriangleList);
        ASSERT_EQ(g.groups[0].numIndices, input.size());
        EXPECT_EQ(triangleSet(g.groups[0].indices, input.size()), triangleSet(input.data(), input.size()));
        // Without this check, output copied unchanged from the input would pass the comparisons
        // above.
        EXPECT_NE(std::vector<unsigned int>(g.groups[0].indices, g.groups[0].indices + input.size()), input);
    }
}

TEST_F(TriangleLists, OrderIsTheFifoOptimisersForTheCacheSize) {
    const std::vector<unsigned int> input = shuffledGrid(20, 20, 2);
    // 20 quads a side have 21 vertices a side, 441 in all; the optimiser needs every index to be
    // below this count.
    const size_t vertices = 21 * 21;
    for (unsigned int cache : {3u, 8u, 16u, 32u}) {
        ytd::SetCacheSize(cache);
        const Generated g = generate(input);
        ASSERT_TRUE(g.ok);
        std::vector<unsigned int> direct(input.size());
        meshopt_optimizeVertexCacheFifo(direct.data(), input.data(), input.size(), vertices, cache);
        EXPECT_EQ(std::vector<unsigned int>(g.groups[0].indices, g.groups[0].indices + input.size()), direct)
            << cache;
    }
    // A cache that cannot hold a triangle is served as the smallest one that can.
    ytd::SetCacheSize(3);
    const Generated three = generate(input);
    for (unsigned int cache : {0u, 1u, 2u}) {
        ytd::SetCacheSize(cache);
        const Generated g = generate(input);
        ASSERT_TRUE(g.ok) << cache;
        EXPECT_TRUE(
            std::equal(g.groups[0].indices, g.groups[0].indices + input.size(), three.groups[0].indices))
            << cache;
    }
}

TEST_F(TriangleLists, SparseVertexNumbersAreKept) {
    // Three triples: one repeats its largest index, one has distinct corners, one is a single
    // vertex three times. None may be dropped, though two have no area.
    const std::vector<unsigned int> input = {4000000000u, 7, 4000000000u, 7, 123456789u, 5, 5, 5, 5};
    const Generated g = generate(input, true);
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(g.groups[0].numIndices, input.size());
    EXPECT_EQ(triangleSet(g.groups[0].indices, input.size()), triangleSet(input.data(), input.size()));
}

TEST_F(TriangleLists, EmptyInputIsOneEmptyGroup) {
    const Generated g = generate({});
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(g.count, 1u);
    EXPECT_EQ(g.groups[0].numIndices, 0u);
}

TEST_F(TriangleLists, RefusesWhatItCannotServe) {
    struct Case {
        const char* what;
        std::vector<unsigned int> indices;
        bool listsOnly;
    };
    const Case kCases[] = {
        {"a broken triangle", {0, 1, 2, 3}, true},
        {"one index", {0}, true},
        {"strips asked for", {0, 1, 2}, false},
    };
    for (const Case& c : kCases) {
        ytd::SetListsOnly(c.listsOnly);
        const Generated g = generate(c.indices);
        EXPECT_FALSE(g.ok) << c.what;
        EXPECT_EQ(g.groups.get(), nullptr) << c.what;
        EXPECT_EQ(g.count, 0u) << c.what;
    }
    // The last case left lists-only off; the calls below would then be refused for that reason and
    // their null arguments would go untested.
    ytd::SetListsOnly(true);
    PrimitiveGroup* groups = nullptr;
    unsigned int count = 0;
    EXPECT_FALSE(ytd::GenerateStrips(nullptr, 3, &groups, &count, false));
    EXPECT_EQ(groups, nullptr);
    EXPECT_FALSE(ytd::GenerateStrips(nullptr, 0, nullptr, &count, false));
}

// Numbers are handed out as indices first appear, and the second group continues the first one's
// numbering: 9, 4, 2, 7 become 0, 1, 2, 3, so 7, 0, 2 becomes 3, 4, 2.
TEST_F(TriangleLists, RemapNumbersInFirstUseOrderAcrossGroups) {
    std::unique_ptr<PrimitiveGroup[]> groups(new PrimitiveGroup[2]);
    const std::vector<unsigned int> first = {9, 4, 9, 2, 4, 7};
    const std::vector<unsigned int> second = {7, 0, 2};
    groups[0].numIndices = 6;
    groups[0].indices = new unsigned int[6];
    std::copy(first.begin(), first.end(), groups[0].indices);
    groups[1].numIndices = 3;
    groups[1].indices = new unsigned int[3];
    std::copy(second.begin(), second.end(), groups[1].indices);

    PrimitiveGroup* remapped = nullptr;
    ASSERT_TRUE(ytd::RemapIndices(groups.get(), 2, 10, &remapped));
    const std::unique_ptr<PrimitiveGroup[]> own(remapped);
    ASSERT_EQ(remapped[0].numIndices, 6u);
    ASSERT_EQ(remapped[1].numIndices, 3u);
    EXPECT_EQ(std::vector<unsigned int>(remapped[0].indices, remapped[0].indices + 6),
              std::vector<unsigned int>({0, 1, 0, 2, 1, 3}));
    EXPECT_EQ(std::vector<unsigned int>(remapped[1].indices, remapped[1].indices + 3),
              std::vector<unsigned int>({3, 4, 2}));
    // The input groups are left as they were.
    EXPECT_EQ(std::vector<unsigned int>(groups[0].indices, groups[0].indices + 6), first);

    PrimitiveGroup* refused = reinterpret_cast<PrimitiveGroup*>(1);
    // The largest index is 9, so a vertex count of 10 is the smallest that covers it and 9 must be
    // refused.
    EXPECT_FALSE(ytd::RemapIndices(groups.get(), 2, 9, &refused));
    EXPECT_EQ(refused, nullptr);
}

TEST_F(TriangleLists, RemapOfSparseNumbersNeedsNoTableOfTheirRange) {
    std::unique_ptr<PrimitiveGroup[]> groups(new PrimitiveGroup[1]);
    groups[0].numIndices = 3;
    groups[0].indices = new unsigned int[3]{4000000000u, 12, 4000000000u};
    PrimitiveGroup* remapped = nullptr;
    // The count is one above the largest index. A table with a four-byte entry for each number
    // below it would take about 16 GB for two distinct vertices.
    ASSERT_TRUE(ytd::RemapIndices(groups.get(), 1, 4000000001u, &remapped));
    const std::unique_ptr<PrimitiveGroup[]> own(remapped);
    EXPECT_EQ(std::vector<unsigned int>(remapped[0].indices, remapped[0].indices + 3),
              std::vector<unsigned int>({0, 1, 0}));
}
