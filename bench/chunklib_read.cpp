// Reading speed of the chunk reader: a 50 MB container of vertex lists (a main
// chunk holding 256 submesh chunks, each with a position, a normal and a
// texture-coordinate list of 5461 vectors), walked the way the scene loaders walk
// it, every float read on its own. Reference: memcpy of the same bytes. The goal
// is at least a quarter of memcpy's rate.
#include "chunklib.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

const int kSubmeshes = 256;
const int kVertices = 5461; // 12 bytes x 5461 = 64 KB a list, 192 KB a submesh

const std::vector<unsigned char>& container() {
    static const std::vector<unsigned char> data = [] {
        ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
        writer.openChunk(0x1000);
        for (int s = 0; s < kSubmeshes; ++s) {
            writer.openChunk(0x2200);
            for (unsigned short list : {0xFF00, 0xFF50, 0xFF10}) {
                writer.openChunk(list);
                for (int v = 0; v < kVertices * 3; ++v) {
                    writer.write(static_cast<float>(v) * 0.5f);
                }
                writer.closeChunk();
            }
            writer.closeChunk();
        }
        writer.closeChunk();
        return writer.getData();
    }();
    return data;
}

float readList(ChunkLib::ReadBuffer& buffer, std::vector<float>& out) {
    out.resize(buffer.getLength() / 4);
    for (float& f : out) {
        buffer.read(f);
    }
    return out.empty() ? 0.0f : out.back();
}

void BM_ReadVertexLists(benchmark::State& state) {
    const std::vector<unsigned char>& data = container();
    std::vector<float> list;
    for (auto _ : state) {
        ChunkLib::ReadBuffer buffer(data.data(), static_cast<unsigned>(data.size()), 1);
        float sum = 0.0f;
        while (buffer.openChunk() == 0x1000) {
            while (buffer.openChunk() == 0x2200) {
                while (buffer.openChunk() != 0) {
                    sum += readList(buffer, list);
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
BENCHMARK(BM_ReadVertexLists)->Unit(benchmark::kMillisecond);

void BM_MemcpyReference(benchmark::State& state) {
    const std::vector<unsigned char>& data = container();
    std::vector<unsigned char> copy(data.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), data.data(), data.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMillisecond);

} // namespace
