// The glyph-strip text effects (the scroller, the loading screen) and the
// picture effects (greetings, the rune strip, the logo), each drawn alone.
#include "effects_harness.h"

#include "greetings.h"
#include "havrune.h"
#include "hypno.h"
#include "loading.h"
#include "yelvaran.h"

namespace {

using EffectBench::Chain;

// The scroller from 6 s on, when most of its spiral is on the screen and the
// nearest glyphs fill much of it.
class LaterHypno : public Hypno {
public:
    void update(float time, float deltaTime, float progress) override {
        Hypno::update(time + 6.0f, deltaTime, progress);
    }
};

void BM_Hypno(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new LaterHypno(), 16.0f)->updateSpline(0, "twist", 4.0f); });
}
void BM_Loading(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Loading()); });
}
void BM_Greetings(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        Greetings* greetings = c.add(new Greetings());
        greetings->executeTrigger(0, "text", greets[3]);
        greetings->executeTrigger(0, "size", "0.05");
    });
}
// Near, where the strip covers the whole screen.
void BM_Havrune(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Havrune())->updateSpline(0, "alpha", 20.0f); });
}
void BM_Yelvaran(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Yelvaran())->updateSpline(0, "alpha", 10.0f); });
}

BENCHMARK(BM_Hypno)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loading)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Greetings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Havrune)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yelvaran)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
