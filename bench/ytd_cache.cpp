// Vertex-cache quality of optimizeSubmesh: the average cache miss ratio (ACMR,
// vertices transformed per triangle) of a 16-entry FIFO cache before and after,
// beside meshoptimizer's FIFO optimiser called directly on the same indices, for
// a 100 x 100 grid of shuffled triangles and a sphere in generation order. The
// shuffled grid must drop from about 3.0 to at most 0.7, and our order must be
// the direct call's (after first-use renumbering); a run that misses either is
// reported as an error. The time per call is measured too: the whole
// optimisation (the merge's linear searches dominate it), the reordering alone
// and the direct call.
#include "y3d_submesh.h"
#include "ytd_utils.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using MathBase::Vector3f;

const unsigned int kCache = 16;

struct Geometry {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<unsigned int> indices;
};

// (n + 1) x (n + 1) vertices, 2 n^2 triangles in random order.
Geometry shuffledGrid(unsigned int n) {
    Geometry g;
    for (unsigned int y = 0; y <= n; ++y) {
        for (unsigned int x = 0; x <= n; ++x) {
            g.positions.push_back(Vector3f(float(x), float(y), 0));
            g.normals.push_back(Vector3f(0, 0, 1));
        }
    }
    std::vector<std::array<unsigned int, 3>> triangles;
    for (unsigned int y = 0; y < n; ++y) {
        for (unsigned int x = 0; x < n; ++x) {
            const unsigned int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    }
    std::mt19937 random(20261218);
    std::shuffle(triangles.begin(), triangles.end(), random);
    for (const auto& t : triangles)
        g.indices.insert(g.indices.end(), t.begin(), t.end());
    return g;
}

// A sphere of `rings` latitude bands and `segments` meridians, one vertex per
// pole, triangles band after band.
Geometry sphere(unsigned int rings, unsigned int segments) {
    Geometry g;
    const float pi = 3.14159265f;
    g.positions.push_back(Vector3f(0, 0, 1));
    for (unsigned int r = 1; r < rings; ++r) {
        const float theta = pi * float(r) / float(rings);
        for (unsigned int s = 0; s < segments; ++s) {
            const float phi = 2 * pi * float(s) / float(segments);
            g.positions.push_back(
                Vector3f(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)));
        }
    }
    g.positions.push_back(Vector3f(0, 0, -1));
    g.normals = g.positions;
    const unsigned int south = static_cast<unsigned int>(g.positions.size() - 1);
    auto ring = [&](unsigned int r, unsigned int s) { return 1 + (r - 1) * segments + s % segments; };
    for (unsigned int s = 0; s < segments; ++s)
        g.indices.insert(g.indices.end(), {0, ring(1, s), ring(1, s + 1)});
    for (unsigned int r = 1; r + 1 < rings; ++r) {
        for (unsigned int s = 0; s < segments; ++s) {
            const unsigned int a = ring(r, s), b = ring(r, s + 1), c = ring(r + 1, s), d = ring(r + 1, s + 1);
            g.indices.insert(g.indices.end(), {a, c, d, a, d, b});
        }
    }
    for (unsigned int s = 0; s < segments; ++s)
        g.indices.insert(g.indices.end(), {ring(rings - 1, s), south, ring(rings - 1, s + 1)});
    return g;
}

std::unique_ptr<y3d::Submesh> submeshOf(const Geometry& g) {
    std::unique_ptr<y3d::Submesh> sub(new y3d::Submesh("bench"));
    sub->setPositions(g.positions);
    sub->setNormals(g.normals);
    sub->setIndices(std::vector<y3d::Index>(g.indices.begin(), g.indices.end()));
    return sub;
}

std::vector<unsigned int> indicesOf(const y3d::Submesh& sub) {
    std::vector<unsigned int> out;
    for (const y3d::Index& i : *sub.mIndices)
        out.push_back(i.mIndex);
    return out;
}

float acmr(const std::vector<unsigned int>& indices, size_t vertices) {
    return meshopt_analyzeVertexCache(indices.data(), indices.size(), vertices, kCache, 0, 0).acmr;
}

// The direct call, numbered in order of first use as the tool numbers it.
std::vector<unsigned int> direct(const std::vector<unsigned int>& indices, size_t vertices) {
    std::vector<unsigned int> out(indices.size());
    meshopt_optimizeVertexCacheFifo(out.data(), indices.data(), indices.size(), vertices, kCache);
    std::vector<unsigned int> numbers(vertices, ~0u);
    unsigned int next = 0;
    for (unsigned int& i : out) {
        if (numbers[i] == ~0u)
            numbers[i] = next++;
        i = numbers[i];
    }
    return out;
}

void optimise(benchmark::State& state, const Geometry& g, bool mustReachGoal) {
    // The merge in front of the reordering changes nothing on these meshes; the
    // direct call gets the indices that the reordering sees.
    std::unique_ptr<y3d::Submesh> merged = submeshOf(g);
    ytd::Utils::mergeVertices(merged.get());
    const std::vector<unsigned int> input = indicesOf(*merged);
    const size_t vertices = merged->mPositions->size();
    const std::vector<unsigned int> reference = direct(input, vertices);

    std::vector<unsigned int> ours;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<y3d::Submesh> sub = submeshOf(g);
        state.ResumeTiming();
        ytd::Utils::optimizeSubmesh(sub.get(), kCache);
        state.PauseTiming();
        ours = indicesOf(*sub);
        sub.reset();
        state.ResumeTiming();
    }

    const float before = acmr(input, vertices);
    const float after = acmr(ours, vertices);
    const float directAcmr = acmr(reference, vertices);
    state.counters["acmr_before"] = before;
    state.counters["acmr_after"] = after;
    state.counters["acmr_direct"] = directAcmr;
    state.counters["same_as_direct"] = ours == reference ? 1 : 0;
    state.counters["triangles"] = double(g.indices.size() / 3);
    if (ours != reference)
        state.SkipWithError("the order differs from the direct call's");
    else if (mustReachGoal && (before < 2.9f || after > 0.7f))
        state.SkipWithError("the shuffled grid missed its goal (about 3.0 down to at most 0.7)");
}

void BM_OptimizeShuffledGrid100(benchmark::State& state) {
    static const Geometry g = shuffledGrid(100);
    optimise(state, g, true);
}

void BM_OptimizeSphere(benchmark::State& state) {
    static const Geometry g = sphere(64, 96);
    optimise(state, g, false);
}

// The reordering alone (no merge), for the time beside the direct call's.
void BM_CacheOptimizeShuffledGrid100(benchmark::State& state) {
    static const Geometry g = shuffledGrid(100);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<y3d::Submesh> sub = submeshOf(g);
        state.ResumeTiming();
        ytd::Utils::cacheOptimize(sub.get(), kCache);
        state.PauseTiming();
        sub.reset();
        state.ResumeTiming();
    }
}

// The engine alone on the same grid, for the time beside ours.
void BM_DirectShuffledGrid100(benchmark::State& state) {
    static const Geometry g = shuffledGrid(100);
    std::vector<unsigned int> out(g.indices.size());
    for (auto _ : state) {
        meshopt_optimizeVertexCacheFifo(out.data(), g.indices.data(), g.indices.size(), g.positions.size(),
                                        kCache);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["acmr_after"] = acmr(out, g.positions.size());
}

} // namespace

BENCHMARK(BM_OptimizeShuffledGrid100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimizeSphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheOptimizeShuffledGrid100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectShuffledGrid100)->Unit(benchmark::kMillisecond);
