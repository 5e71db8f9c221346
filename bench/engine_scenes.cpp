// The scene player drawing each of the demo's two scenes for 300 frames at
// 800 x 600 in a real window (run under xvfb-run: llvmpipe renders on the CPU).
// Reported: the median frame (animation, culling, sorting, GL drawing and
// glFinish), the median of the renderer's own work outside GL (animation,
// culling and sorting), that share of the frame, and two references measured
// in the same run: an empty frame (clear, finish) and the demo benchmark's
// simple scene (a textured quad over the window under 1000 lit triangles),
// with the frame's ratio to it. Then, in an untimed pass over the same frames,
// where the rasterizer's work comes from, for the scene and the simple scene:
// the samples that pass the depth test and the fragments shaded, each in
// windows' worth of pixels, and the triangles left after clipping. Aims: own
// work under 0.5 ms, the frame under 8 ms on 8 cores.
#include "pk_drev.h"

#include "am.h"
#include "bench_fragment_counts.h"
#include "bench_reference.h"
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

// Runs the frame function inside a cleared frame of the window and returns how
// long it took to finish; the clear is outside the time, as the demo's effect
// before a scene pays for it.
template <typename Draw> double timedFrame(Tolvenhark::DeviceSDL3D& device, Draw draw) {
    device.beginFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    const Clock::time_point start = Clock::now();
    draw();
    glFinish();
    const double ms = milliseconds(Clock::now() - start);
    device.endFrame();
    return ms;
}

// The fragment counts of the scene over the same frames as the timed pass, and
// of the reference frame, in a pass of their own: counting waits for the GPU.
void countFragments(benchmark::State& state, Tolvenhark::DeviceSDL3D& device, Pelkar::Drev::Engine& engine,
                    const BenchReference::ReferenceFrame& reference) {
    BenchFragments::FragmentCounter scene, simple;
    if (!scene.available())
        return;
    for (int i = 0; i < kFrames; ++i) {
        timedFrame(device, [&] {
            engine.updateKeyframing(i * kFrameStep);
            scene.begin();
            engine.draw();
            scene.end();
        });
        timedFrame(device, [&] {
            simple.begin();
            reference.draw();
            simple.end();
        });
    }
    const double pixels = 800.0 * 600.0;
    const BenchFragments::Counts mine = scene.perFrame(pixels), theirs = simple.perFrame(pixels);
    state.counters["passed_screens"] = mine.passed;
    state.counters["ref_passed_screens"] = theirs.passed;
    if (!scene.statistics())
        return;
    state.counters["shaded_screens"] = mine.shaded;
    state.counters["ref_shaded_screens"] = theirs.shaded;
    state.counters["triangles"] = mine.triangles;
    state.counters["ref_triangles"] = theirs.triangles;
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
    const BenchReference::ReferenceFrame reference;

    std::vector<double> frames, own, empty, simple;
    for (auto _ : state) {
        frames.clear();
        own.clear();
        empty.clear();
        simple.clear();
        for (int i = 0; i < kFrames; ++i) {
            const float time = i * kFrameStep;
            double cpuMs = 0.0;
            frames.push_back(timedFrame(*device, [&] {
                const Clock::time_point start = Clock::now();
                engine->updateKeyframing(time);
                engine->collectJobs();
                cpuMs = milliseconds(Clock::now() - start);
                engine->draw();
            }));
            // draw() culls and sorts again: the frame counts that work twice, a
            // little more than the demo pays.
            own.push_back(cpuMs);

            device->beginFrame();
            const Clock::time_point blank = Clock::now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
            empty.push_back(milliseconds(Clock::now() - blank));
            device->endFrame();

            simple.push_back(timedFrame(*device, [&] { reference.draw(); }));
        }
    }
    const double frame = median(frames), mine = median(own), referenceMs = median(simple);
    state.counters["frame_ms"] = frame;
    state.counters["own_ms"] = mine;
    state.counters["own_share"] = frame > 0 ? mine / frame : 0.0;
    state.counters["empty_frame_ms"] = median(empty);
    state.counters["ref_ms"] = referenceMs;
    state.counters["frame_x_ref"] = referenceMs > 0 ? frame / referenceMs : 0.0;
    state.counters["jobs"] = static_cast<double>(engine->renderManager.mJobs.size());
    countFragments(state, *device, *engine, reference);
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
