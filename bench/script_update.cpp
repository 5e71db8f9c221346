// Cost of one timeline evaluation per frame, and the heap allocations it makes
// (there must be none). The timeline: 200 effects, each with 4 triggers and 3
// smooth splines of 8 keys, stepped at 60 frames per second of demo time and
// wrapping back to 0 at the end (a seek backwards, so the re-arm and catch-up
// are part of the figure). Reference: sampling the same 600 splines directly.
#include "script.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long> gAllocations{0};

} // namespace

// Counting replacements of the global allocation functions; the pair is matched,
// whatever the compiler guesses from seeing malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kEffects = 200;
constexpr int kNames = 32;
constexpr float kFrame = 1.0f / 60.0f;

// Does as little as an effect can while keeping the calls from being optimised away.
class Sink : public Script::Callback {
public:
    void resetTriggers() override { ++resets; }
    void executeTrigger(float time, const std::string& name, const std::string&) override {
        sum += time + static_cast<float>(name.size());
    }
    void updateSpline(float, const std::string&, float value) override { sum += value; }
    void update(float time, float deltaTime, float progress) override { sum += time + deltaTime + progress; }
    float sum = 0.0f;
    int resets = 0;
};

// Effect i runs from start(i) for length(i) seconds; with allActive every effect
// covers the whole timeline (the worst case), else they follow one another with
// about six active at a time (a demo's usual load).
void build(Script::ScriptEngine& engine, bool allActive) {
    for (int i = 0; i < kEffects; ++i) {
        Script::Effect* effect = new Script::Effect;
        effect->name = "effect" + std::to_string(i % kNames);
        effect->enabled = true;
        effect->start = allActive ? 0.0f : 1.5f * static_cast<float>(i);
        effect->end = allActive ? 300.0f : effect->start + 9.0f;
        const float length = effect->end - effect->start;
        for (int t = 0; t < 4; ++t) {
            Script::Trigger* trigger = new Script::Trigger;
            trigger->name = "flash";
            trigger->start = length * static_cast<float>(t) / 4.0f;
            trigger->repeat = 3;
            trigger->delay = 0.25f;
            effect->triggers.push_back(trigger);
        }
        for (int s = 0; s < 3; ++s) {
            Script::Spline* spline = new Script::Spline;
            spline->name = s == 0 ? "alpha" : s == 1 ? "zoom" : "offset";
            for (int k = 0; k < 8; ++k)
                spline->keys.push_back(new Script::Spline::Key{
                    length * static_cast<float>(k) / 7.0f, static_cast<float>((k * 37 + s * 11 + i) % 17)});
            spline->recalculate();
            effect->splines.push_back(spline);
        }
        engine.effects.push_back(effect);
    }
    engine.init();
}

void runUpdate(benchmark::State& state, bool allActive) {
    Script::ScriptEngine engine;
    build(engine, allActive);
    Sink sinks[kNames];
    for (int i = 0; i < kNames; ++i)
        engine.addCallback("effect" + std::to_string(i), &sinks[i]);

    float time = 0.0f;
    const long before = gAllocations.load();
    for (auto _ : state) {
        if (!engine.update(time))
            time = 0.0f - kFrame; // the next frame seeks back to the start
        time += kFrame;
    }
    const long allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(sinks[0].sum);
}

void BM_ScriptUpdateAllActive(benchmark::State& state) {
    runUpdate(state, true);
}
void BM_ScriptUpdateSpread(benchmark::State& state) {
    runUpdate(state, false);
}

void BM_ReferenceSampleSplines(benchmark::State& state) {
    Script::ScriptEngine engine;
    build(engine, true);
    float time = 0.0f, sum = 0.0f;
    for (auto _ : state) {
        for (const Script::Effect* effect : engine.effects)
            for (const Script::Spline* spline : effect->splines)
                sum += spline->getSplineValue(time);
        time += kFrame;
        if (time > engine.endTime)
            time = 0.0f;
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

BENCHMARK(BM_ScriptUpdateAllActive);
BENCHMARK(BM_ScriptUpdateSpread);
BENCHMARK(BM_ReferenceSampleSplines);
