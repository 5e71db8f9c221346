// The scene player drawing each of the demo's two scenes for 300 frames at
// 800 x 600 in a real window (run under xvfb-run: llvmpipe renders on the CPU).
// Reported: the median frame (animation, culling, sorting, GL drawing and
// glFinish), the median of the renderer's own work outside GL (animation,
// culling and sorting), that share of the frame, and as the reference an empty
// frame (clear, finish) measured in the same run. Aims: own work under 0.5 ms,
// the frame under 8 ms on 8 cores.
#include "pk_drev.h"

#include "am.h"
#include "bench_window.h"
#include "tn_device_sdl3d.h"
#include "tn_glinclude.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifndef PK_SCENES_DIR
#error "PK_SCENES_DIR names the folder the scene tool writes"
#endif

namespace {

const int kFrames = 300;
const float kFrameStep = 1.0f / 60.0f;

typedef std::chrono::steady_clock Clock;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

Tolvenhark::DeviceSDL3D* window() {
    return BenchWindow::window("scene benchmark");
}

void drawScene(benchmark::State& state, const char* description) {
    Tolvenhark::DeviceSDL3D* device = nullptr;
    try {
        device = window();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    AM::ArchiveManager archives;
    archives.addArchive(PK_SCENES_DIR);
    std::unique_ptr<Pelkar::Drev::Engine> engine(new Pelkar::Drev::Engine());
    engine->load(archives, description);

    std::vector<double> frames, own, empty;
    for (auto _ : state) {
        frames.clear();
        own.clear();
        empty.clear();
        for (int i = 0; i < kFrames; ++i) {
            const float time = i * kFrameStep;
            device->beginFrame();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
            const Clock::time_point start = Clock::now();
            engine->updateKeyframing(time);
            engine->collectJobs();
            const Clock::time_point cpu = Clock::now();
            engine->draw();
            glFinish();
            const Clock::time_point end = Clock::now();
            // draw() culls and sorts again: the frame counts that work twice, a
            // little more than the demo pays.
            frames.push_back(milliseconds(end - start));
            own.push_back(milliseconds(cpu - start));
            device->endFrame();

            device->beginFrame();
            const Clock::time_point blank = Clock::now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
            empty.push_back(milliseconds(Clock::now() - blank));
            device->endFrame();
        }
    }
    const double frame = median(frames), mine = median(own);
    state.counters["frame_ms"] = frame;
    state.counters["own_ms"] = mine;
    state.counters["own_share"] = frame > 0 ? mine / frame : 0.0;
    state.counters["empty_frame_ms"] = median(empty);
    state.counters["jobs"] = static_cast<double>(engine->renderManager.mJobs.size());
    engine.reset();
}

void BM_Avgrund(benchmark::State& state) {
    drawScene(state, "avgrund.xml");
}
void BM_Katedral(benchmark::State& state) {
    drawScene(state, "katedral.xml");
}

BENCHMARK(BM_Avgrund)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Katedral)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
