// The particle effects, each drawn alone, and the metaballs in the cathedral
// they are drawn in (the chain podium, then meta).
#include "effects_harness.h"

#include "drevplayer.h"
#include "fire.h"
#include "meta.h"
#include "particles.h"
#include "static.h"
#include "sun.h"

namespace {

using EffectBench::Chain;

// No Drive is passed, so both splines are set once at time 0, before setUp, and not again between
// frames.
void BM_Fire(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        Fire* fire = c.add(new Fire());
        fire->updateSpline(0, "intensity", 70.0f);
        fire->updateSpline(0, "size", 12.0f);
    });
}
void BM_Sun(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        Sun* sun = c.add(new Sun());
        sun->updateSpline(0, "alpha", 15.0f);
        sun->updateSpline(0, "width", 2.0f);
        sun->updateSpline(0, "cone", 10.0f);
        sun->updateSpline(0, "base", -6.0f);
    });
}
void BM_Particles(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        ParticlesScene* particles = c.add(new ParticlesScene());
        particles->executeTrigger(0, "expand", "1");
    });
}
void BM_Static(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Static()); });
}
void BM_PodiumMeta(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        // With a duration of 16 the run's four seconds cover only the first quarter of the
        // progress, for the podium and the metaballs alike.
        DrevPlayer* podium = c.add(new DrevPlayer("katedral.xml", 2000.0f), 16.0f);
        Meta* meta = c.add(new Meta(), 16.0f);
        // The chain owns both effects through pointers, so the podium stays where it is when the
        // second add grows the vector, and this address stays good for the run.
        meta->engine = &podium->getEngine();
    });
}

// One iteration is already kFrames frames, so the time the library prints is for all of them; the
// cost of a single frame is in the counters.
BENCHMARK(BM_Fire)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sun)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Static)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PodiumMeta)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
