// The frame copies, the twister and the ball: each drawn alone, and the crash
// with the capture it shatters.
#include "effects_harness.h"

#include "ball.h"
#include "crashscene.h"
#include "preball.h"
#include "radialblur.h"
#include "render2texture.h"
#include "twister.h"

#include <cmath>

namespace {

using EffectBench::Chain;

void BM_Twister(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new TwisterScene()); });
}

void BM_Blur(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        RadialBlur* blur = c.add(new RadialBlur());
        blur->executeTrigger(0, "step", "0.08");
        blur->executeTrigger(0, "lowstep", "0.015");
    });
}

// A crash at every whole second, so the tiles are always flying.
void BM_Render2TextureCrash(benchmark::State& state) {
    CrashScene* crash = nullptr;
    int crashes = -1;
    EffectBench::run(
        state,
        [&](Chain& c) {
            c.add(new Render2Texture());
            crash = c.add(new CrashScene());
            crash->executeTrigger(0, "speed", "1.2");
        },
        [&](float time) {
            if (static_cast<int>(time) != crashes) {
                crashes = static_cast<int>(time);
                crash->executeTrigger(std::fmod(time, 4.0f), "crash", "");
            }
        });
}

void BM_PreBall(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new PreBall()); });
}

// The defaults: ten sprites, forty shells, the sphere flying in.
void BM_Ball(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) { c.add(new Ball())->executeTrigger(0, "speed", "1500"); });
}

// The demo script's ball: six shells.
void BM_BallSixShells(benchmark::State& state) {
    EffectBench::run(state, [](Chain& c) {
        Ball* ball = c.add(new Ball());
        ball->executeTrigger(0, "speed", "1500");
        ball->executeTrigger(0, "layers", "6");
    });
}

BENCHMARK(BM_Twister)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render2TextureCrash)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreBall)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ball)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BallSixShells)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
