// Cost of one keyframe-channel evaluation: a Bezier channel of 64 keys sampled
// at 60 frames per second over its whole range (successive times, so the
// remembered segment or its successor holds), beside the same samples with the
// cache forgotten before every evaluation (a bisection each time) and a
// linear channel as the cheap reference. Also the vertex lists of a 16 MB scene
// file read into lists, beside memcpy of the same bytes.
#include "y3d_structlist.h"
#include "y3d_trackblenderfloat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Key i sits at time i, so the channel spans 0 to 63 and one pass at 60 samples per second takes
// about 3780 evaluations.
const int kKeys = 64;

y3d::TrackBlenderFloat channel(int interpolation) {
    y3d::TrackBlenderFloat c;
    c.mInterpolation = interpolation;
    c.mExtrapolation = 2;
    for (int i = 0; i < kKeys; ++i) {
        y3d::TrackBlenderFloat::Key k;
        k.mTime = static_cast<float>(i);
        k.mValue = std::sin(static_cast<float>(i));
        // The handles lie 0.3 from their key and the keys 1 apart, so control times stay in order
        // within a segment: 0, 0.3, 0.7, 1 between keys 0 and 1.
        k.mLeftTime = k.mTime - 0.3f;
        k.mLeftValue = k.mValue - 0.2f;
        k.mRightTime = k.mTime + 0.3f;
        k.mRightValue = k.mValue + 0.2f;
        c.mKeys.push_back(k);
    }
    return c;
}

void evaluate(benchmark::State& state, int interpolation, bool cached) {
    const y3d::TrackBlenderFloat c = channel(interpolation);
    float t = 0.0f;
    for (auto _ : state) {
        if (!cached) {
            // -1 forgets the remembered segment. The channel is const, so this assignment relies
            // on the field being mutable.
            c.mLastSegment = -1;
        }
        benchmark::DoNotOptimize(c.getValue(t));
        t += 1.0f / 60.0f;
        // Wrapping before the last key at 63 keeps each sample between two keys, so extrapolation
        // stays out of the timing.
        if (t >= kKeys - 1) {
            t = 0.0f;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BezierWithSegmentCache(benchmark::State& state) {
    evaluate(state, 2, true);
}
void BM_BezierWithoutSegmentCache(benchmark::State& state) {
    evaluate(state, 2, false);
}
void BM_LinearWithSegmentCache(benchmark::State& state) {
    evaluate(state, 1, true);
}
BENCHMARK(BM_BezierWithSegmentCache);
BENCHMARK(BM_BezierWithoutSegmentCache);
BENCHMARK(BM_LinearWithSegmentCache);

// Built once, on the first call, and shared by both benchmarks below. They call it before their
// timed loops, so building is not measured.
const std::vector<unsigned char>& sceneLists() {
    static const std::vector<unsigned char> data = [] {
        ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
        y3d::UVWList list(5461);
        for (size_t i = 0; i < list.size(); ++i) {
            list[i] = MathBase::Vector3f(static_cast<float>(i), 1.0f, -2.0f);
        }
        // One outer chunk holds 256 inner ones with three lists each, 768 lists in all. The loops
        // in BM_LoadVertexLists mirror this nesting and must change with it.
        writer.openChunk(0x1000);
        for (int s = 0; s < 256; ++s) {
            writer.openChunk(0x2200);
            list.writeChunk(writer, 0xFF00);
            list.writeChunk(writer, 0xFF50);
            list.writeChunk(writer, 0xFF10);
            writer.closeChunk();
        }
        writer.closeChunk();
        return writer.getData();
    }();
    return data;
}

void BM_LoadVertexLists(benchmark::State& state) {
    const std::vector<unsigned char>& data = sceneLists();
    y3d::UVWList list;
    for (auto _ : state) {
        // Walking the chunks uses the reader up, so each iteration starts a new one over the same
        // bytes.
        ChunkLib::ReadBuffer buffer(data.data(), static_cast<unsigned>(data.size()), 1);
        float sum = 0.0f;
        while (buffer.openChunk() == 0x1000) {
            while (buffer.openChunk() == 0x2200) {
                while (buffer.openChunk() != 0) {
                    list.loadChunk(buffer);
                    // Reading the last element makes the result depend on the loaded data. Each
                    // list ends with x = 5460, so the sum reaches 768 * 5460 = 4193280, which a
                    // float still holds exactly.
                    sum += list.empty() ? 0.0f : list[list.size() - 1].x;
                    buffer.closeChunk();
                }
                buffer.closeChunk();
            }
            buffer.closeChunk();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_LoadVertexLists)->Unit(benchmark::kMillisecond);

void BM_MemcpyReference(benchmark::State& state) {
    const std::vector<unsigned char>& data = sceneLists();
    // Allocated outside the loop, so only the copying is timed.
    std::vector<unsigned char> copy(data.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), data.data(), data.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the copied bytes count as observed, so the compiler cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMillisecond);

} // namespace
