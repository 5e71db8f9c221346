// The line effects, the stencil chains and the geometry effects, each drawn
// alone or with the effects it reads from.
#include "effects_harness.h"

#include "boolean.h"
#include "circle.h"
#include "cubes.h"
#include "flash.h"
#include "infinity.h"
#include "lighting.h"
#include "lines.h"
#include "pixels.h"
#include "stencil.h"
#include "stencil_op.h"

#include <cstdlib>

namespace {

using EffectBench::Chain;

void BM_Lighting(benchmark::State& state) {
    std::srand(38912);
    EffectBench::run(state, [](Chain& c) { c.add(new Lighting()); });
}
void BM_Lines(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new LinesScene())->executeTrigger(0, "count", "300"); });
}
// Stencil, the circle marking, a stencilop, and a flash drawn inside the disk.
void BM_StencilChain(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        c.add(new Stencil());
        c.add(new Circle());
        c.add(new StencilOp());
        c.add(new Flash())->executeTrigger(0, "r", "1");
    });
}
void BM_Boolean(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Boolean()); });
}
// Pixels reads back what boolean drew.
void BM_BooleanPixels(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        c.add(new Boolean());
        c.add(new Pixels());
    });
}
// One level of the octree: 8^level boxes and trembling outlines (level 4, the
// finest that draws, has 4096).
void BM_Cubes(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Cubes* cubes = nullptr;
    EffectBench::run(
        state, [&](Chain& c) { cubes = c.add(new Cubes()); },
        [&](float) {
            cubes->level = level;
            cubes->updateSpline(0, "alpha", 17);
            cubes->updateSpline(0, "explode", 30);
        });
}
void BM_Infinity(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Infinity()); });
}

BENCHMARK(BM_Lighting)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StencilChain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boolean)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooleanPixels)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubes)->Arg(3)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Infinity)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
