// The simple screen effects and the two scene players, each drawn alone.
#include "effects_harness.h"

#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "drevplayer.h"
#include "flash.h"
#include "overlay.h"

namespace {

using EffectBench::Chain;

// timedFrame has already cleared the buffers, so this effect's work comes on top of the clear that
// the empty frame pays for too.
void BM_Clear(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Clear())->executeTrigger(0, "color", "020040060"); });
}
void BM_Flash(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Flash()); });
}
void BM_Circle(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Circle()); });
}
void BM_Blood(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Blood()); });
}
void BM_Overlay(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Overlay()); });
}
// An exception derived from std::exception, thrown while the player is made or set up, marks this
// benchmark as skipped, and the others still run.
void BM_Drev(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new DrevPlayer("avgrund.xml", 2000.0f), 16.0f); });
}
// The same player, scene and duration as in the podium and metaballs chain, so the difference
// between the two medians is roughly what the metaballs add.
void BM_Podium(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new DrevPlayer("katedral.xml", 2000.0f), 16.0f); });
}

// The first benchmark to run in the process also draws the warm-up and empty frames, but before
// its state loop starts, so they stay out of its own time.
BENCHMARK(BM_Clear)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flash)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Circle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blood)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drev)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Podium)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
