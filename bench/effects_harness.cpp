/*
 * Times chains of effects against an empty frame drawn in the same window. run fetches the window,
 * measures the empty frame if no earlier run has, lets make fill a fresh Chain, sets it up and
 * then times its frames one by one. The window has to come first because effects may need its GL
 * context when they are constructed. The archives and the empty-frame figures are kept for later
 * runs, while each run's chain dies with it.
 */
#include "effects_harness.h"

#include "am.h"
#include "bench_window.h"
#include "tn_device_sdl3d.h"
#include "tn_glinclude.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#ifndef YD_STAGE_DIR
#error "YD_STAGE_DIR names the stage the content tool lays out"
#endif

namespace EffectBench {
namespace {

typedef std::chrono::steady_clock Clock;

struct Figures {
    double median = 0.0;
    double maximum = 0.0;
};

// An even count takes the upper of the two middle values: 240 times give index 120, the 121st
// smallest. The vector is a copy, so sorting leaves the caller's order alone.
Figures figuresOf(std::vector<double> values) {
    Figures f;
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    f.median = values[values.size() / 2];
    f.maximum = values.back();
    return f;
}

Tolvenhark::DeviceSDL3D* window() {
    return BenchWindow::window("effects benchmark");
}

AM::ArchiveManager& stageArchives() {
    static AM::ArchiveManager archives;
    static bool added = false;
    if (!added) {
        archives.addArchive(std::string(YD_STAGE_DIR) + "/data/");
        archives.addArchive("zip://" + std::string(YD_STAGE_DIR) + "/quenmaravostil.yqd");
        added = true;
    }
    return archives;
}

template <class Draw> double timedFrame(Tolvenhark::DeviceSDL3D& device, Draw draw) {
    const Clock::time_point start = Clock::now();
    device.beginFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    draw();
    device.endFrame();
    // Makes the clock wait for the queued GL work, which could otherwise spill into the next
    // frame's time.
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Frames drawn before the empty frame is timed: the first frames of a new
// window pay for the renderer's threads, buffers and shaders starting up,
// which no effect's frame pays for again.
const int kWarmFrames = 60;

// The empty frame of this run, measured once before the first effect.
const Figures& emptyFrame(Tolvenhark::DeviceSDL3D& device) {
    static Figures figures;
    static bool measured = false;
    if (!measured) {
        for (int i = 0; i < kWarmFrames; ++i)
            timedFrame(device, [] {});
        std::vector<double> times;
        for (int i = 0; i < kFrames; ++i)
            times.push_back(timedFrame(device, [] {}));
        figures = figuresOf(times);
        measured = true;
    }
    return figures;
}

} // namespace

// Runs after make, so triggers and splines set there reach an effect before its setupInternal.
void Chain::setUp() {
    for (Step& step : mSteps)
        step.effect->setupInternal(window(), &stageArchives());
}

void Chain::update(float time, float deltaTime) {
    for (Step& step : mSteps) {
        // Over 240 frames time reaches 239/60, about 3.98 s: a duration of 4 ends at progress
        // 0.996 without wrapping, one of 16 at about 0.25. A zero duration would give NaN.
        const float local = std::fmod(time, step.duration);
        step.effect->update(local, deltaTime, local / step.duration);
    }
}

void run(benchmark::State& state, const MakeChain& make, const Drive& drive) {
    Tolvenhark::DeviceSDL3D* device = nullptr;
    try {
        device = window();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const Figures empty = emptyFrame(*device);
    Chain chain;
    try {
        make(chain);
        chain.setUp();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < kFrames; ++i) {
            const float time = i * kFrameStep;
            times.push_back(timedFrame(*device, [&] {
                // Calling an empty std::function throws, hence the test. What drive does counts in
                // the frame's time.
                if (drive)
                    drive(time);
                chain.update(time, kFrameStep);
            }));
        }
    }
    const Figures f = figuresOf(times);
    state.counters["median_ms"] = f.median;
    state.counters["max_ms"] = f.maximum;
    state.counters["empty_ms"] = empty.median;
    state.counters["median_x_empty"] = empty.median > 0 ? f.median / empty.median : 0.0;
    state.counters["max_x_empty"] = empty.median > 0 ? f.maximum / empty.median : 0.0;
}

} // namespace EffectBench
