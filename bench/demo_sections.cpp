// The staged demo as a viewer meets it, timed section by section: the real
// configuration, script, content, effects and window (800 x 600; run under
// xvfb-run, where llvmpipe renders on the CPU with LP_NUM_THREADS threads).
//
// One demo plays through the whole benchmark run: the loading phase sets every
// effect up (timed, from the runner's start to the first frame), then the whole
// script is played from its start at 60 frames a second of demo time, and every
// frame is timed from its start to its swap and glFinish. The sections are the
// soundtrack's, which the script follows (intro, build, drop, ...). Each
// section is one benchmark, registered in time order, so that a filter that
// picks one still plays the frames before it (untimed), and its first frame is
// the one a viewer gets.
//
// After every demo frame two references are drawn and timed the same way: an
// empty frame (clear and swap), and a frame of a simple scene (a textured quad
// over the whole window and 1000 lit, depth-tested triangles in front of it).
// Reported per section: the median, 99th percentile and maximum frame, the
// first frame, frames over 16.7 ms, the references' medians and the ratios.
#include "bench_reference.h"
#include "ct_stage.h"
#include "demoeffects.h"

#include "tn_base.h"
#include "tn_device_sdl.h"
#include "tn_effect.h"
#include "tn_frameclock.h"
#include "tn_glinclude.h"

#include "script.h"

#include "mu_plan.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef YD_GENERATED_DIR
#error "YD_GENERATED_DIR names the folder the content tools write"
#endif
#ifndef YD_BENCH_STAGE_DIR
#error "YD_BENCH_STAGE_DIR names the folder the benchmark lays its stage out in"
#endif

namespace {

const double kFrameStep = 1.0 / 60.0;
const double kBudgetMs = 1000.0 / 60.0;

typedef std::chrono::steady_clock Clock;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The value below which the given fraction of the frames lie (nearest rank).
double quantile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

struct Section {
    std::string name; // the script effect's name and its start, "drev@16"
    float start;
    float end; // exclusive
};

// The soundtrack's sections, which the script's sections follow.
std::vector<Section> musicSections() {
    std::vector<Section> sections;
    for (const Music::Section& part : Music::Plan::kSections) {
        char name[64];
        const double start = Music::Plan::seconds(part.firstBar);
        std::snprintf(name, sizeof(name), "%s@%g", part.name, start);
        const bool last = &part == &Music::Plan::kSections[std::size(Music::Plan::kSections) - 1];
        const double end = last ? Music::Plan::kLengthSeconds : Music::Plan::seconds(part.endBar());
        sections.push_back({name, static_cast<float>(start), static_cast<float>(end)});
    }
    return sections;
}

// The staged demo, loaded once for the whole run and played forwards only.
class StagedDemo {
public:
    StagedDemo() : mFrame(0) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Content::StageInputs inputs;
        inputs.generatedDir = YD_GENERATED_DIR;
        std::string error;
        std::filesystem::remove_all(YD_BENCH_STAGE_DIR);
        if (!Content::buildStage(YD_BENCH_STAGE_DIR, inputs, error))
            throw std::runtime_error(error);
        // The demo finds its files one level up from the bin/ folder it starts in.
        if (chdir(YD_BENCH_STAGE_DIR "/bin") != 0)
            throw std::runtime_error("cannot enter " YD_BENCH_STAGE_DIR "/bin");
        const Clock::time_point start = Clock::now();
        open();
        mEffects.reset(new DemoEffects(*mBase));
        loadingPhase();
        mLoadingMs = milliseconds(Clock::now() - start);
        mReference.reset(new BenchReference::ReferenceFrame());
    }
    ~StagedDemo() {
        mReference.reset();
        mEffects.reset();
        mBase.reset();
    }
    StagedDemo(const StagedDemo&) = delete;
    StagedDemo& operator=(const StagedDemo&) = delete;

    static StagedDemo& instance() {
        static StagedDemo demo;
        return demo;
    }

    const Script::ScriptEngine& script() const { return mBase->getScriptEngine(); }
    // Counted in frames, so that no sum of steps drifts past a section's start.
    float time() const { return static_cast<float>(mFrame * kFrameStep); }

    // Plays one frame at the current demo time and steps the time on; returns
    // how long the frame took to reach the screen.
    double playFrame() {
        Tolvenhark::DeviceSDL& device = *mBase->getDevice();
        const Clock::time_point start = Clock::now();
        device.beginFrame();
        mBase->getScriptEngine().update(time());
        device.endFrame();
        glFinish();
        const double ms = milliseconds(Clock::now() - start);
        ++mFrame;
        return ms;
    }

    // From the runner's start to the end of the loading phase, in ms.
    double loadingMs() const { return mLoadingMs; }

    double emptyFrame() {
        Tolvenhark::DeviceSDL& device = *mBase->getDevice();
        const Clock::time_point start = Clock::now();
        device.beginFrame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        device.endFrame();
        glFinish();
        return milliseconds(Clock::now() - start);
    }

    double referenceFrame() {
        Tolvenhark::DeviceSDL& device = *mBase->getDevice();
        const Clock::time_point start = Clock::now();
        device.beginFrame();
        mReference->draw();
        device.endFrame();
        glFinish();
        return milliseconds(Clock::now() - start);
    }

    void playUntil(float time) {
        while (this->time() < time)
            playFrame();
    }

private:
    // As the runner's loading phase: every bound effect set up in the byte order
    // of its name, each followed by a frame of the loading screen.
    void loadingPhase() {
        Tolvenhark::Base& base = *mBase;
        Script::ScriptEngine& script = base.getScriptEngine();
        const int bound = static_cast<int>(script.callbacks.size());
        const int scripted = static_cast<int>(script.effects.size());
        Tolvenhark::Effect* loading = base.mLoadingEffect;
        if (loading) {
            loading->setupInternal(base.getDevice(), &base.getArchiveManager());
            loading->executeTrigger(0.0f, "max", Tolvenhark::FrameClock::decimalText(scripted));
        }
        int step = 0;
        for (const auto& binding : script.callbacks) {
            static_cast<Tolvenhark::Effect*>(binding.second)
                ->setupInternal(base.getDevice(), &base.getArchiveManager());
            base.getDevice()->beginFrame();
            if (loading) {
                loading->executeTrigger(0.0f, "percent",
                                        Tolvenhark::FrameClock::loadingPercentText(step, bound));
                loading->executeTrigger(0.0f, "index", Tolvenhark::FrameClock::decimalText(step));
                loading->update(0.0f, 0.0f, Tolvenhark::FrameClock::loadingProgress(step, scripted));
            }
            base.getDevice()->endFrame();
            ++step;
        }
    }

    // A virtual X server that has just started refuses a connection now and
    // then: that is the machine's failure, not the demo's, so try again.
    void open() {
        for (int attempt = 0;; ++attempt) {
            mBase.reset(new Tolvenhark::Base());
            DemoEffects::addArchives(*mBase);
            try {
                mBase->load("");
                return;
            } catch (const std::exception& error) {
                if (attempt == 9 || std::string(error.what()).find("X11 display") == std::string::npos)
                    throw;
            }
            usleep(200 * 1000);
        }
    }

    std::unique_ptr<Tolvenhark::Base> mBase;
    std::unique_ptr<DemoEffects> mEffects;
    std::unique_ptr<BenchReference::ReferenceFrame> mReference;
    long mFrame;
    double mLoadingMs = 0.0;
};

// With YD_FRAME_LOG naming a file, every timed frame's demo time and
// milliseconds go there, one line each: where a section's slow frames lie.
void logFrame(float time, double ms) {
    static FILE* log = [] {
        const char* path = std::getenv("YD_FRAME_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (log)
        std::fprintf(log, "%.4f %.3f\n", time, ms);
}

void timeSection(benchmark::State& state, const Section& section) {
    StagedDemo* demo = nullptr;
    try {
        demo = &StagedDemo::instance();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (demo->time() > section.start + kFrameStep) {
        state.SkipWithError("the demo plays forwards only: run the sections in script order");
        return;
    }
    const bool fromTheStart = demo->time() == 0.0f;
    std::vector<double> frames, empty, reference;
    double first = 0.0;
    for (auto _ : state) {
        demo->playUntil(section.start);
        while (demo->time() < section.end) {
            const float time = demo->time();
            frames.push_back(demo->playFrame());
            logFrame(time, frames.back());
            empty.push_back(demo->emptyFrame());
            reference.push_back(demo->referenceFrame());
        }
    }
    if (frames.empty())
        return;
    first = frames.front();
    if (fromTheStart)
        state.counters["loading_ms"] = demo->loadingMs() + first;
    const double emptyMedian = quantile(empty, 0.5);
    state.counters["empty_median_ms"] = emptyMedian;
    const double median = quantile(frames, 0.5), p99 = quantile(frames, 0.99);
    const double maximum = *std::max_element(frames.begin(), frames.end());
    const double referenceMedian = quantile(reference, 0.5);
    const long over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > kBudgetMs; });
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = maximum;
    state.counters["first_ms"] = first;
    state.counters["over_budget"] = static_cast<double>(over);
    state.counters["ref_median_ms"] = referenceMedian;
    state.counters["median_x_ref"] = referenceMedian > 0 ? median / referenceMedian : 0.0;
    state.counters["median_x_empty"] = emptyMedian > 0 ? median / emptyMedian : 0.0;
    state.counters["p99_x_ref"] = referenceMedian > 0 ? p99 / referenceMedian : 0.0;
    state.counters["max_x_median"] = median > 0 ? maximum / median : 0.0;
}

void registerSections(const std::vector<Section>& sections) {
    for (const Section& section : sections)
        benchmark::RegisterBenchmark(section.name.c_str(),
                                     [section](benchmark::State& state) { timeSection(state, section); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS=%s, 800 x 600, %g frames a second of demo time\n",
                threads ? threads : "(unset)", 1.0 / kFrameStep);
    try {
        StagedDemo::instance();
        registerSections(musicSections());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_demo_sections: %s\n", error.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
