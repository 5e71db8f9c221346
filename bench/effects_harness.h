#ifndef EFFECTS_HARNESS_H
#define EFFECTS_HARNESS_H

// Frame times of the demo's effects at 800 x 600 in a real window (run under
// xvfb-run; llvmpipe renders on the CPU, so LP_NUM_THREADS sets its threads).
// Each benchmark draws one chain of effects (mostly one effect alone, or the
// effects a chained one reads from) every frame for kFrames frames, as the
// timeline drives them, each frame timed from its begin to the swap and a
// glFinish. Reported beside an empty frame (clear and swap) of the same run,
// timed after some warm-up frames so that it is the steady empty frame:
// the median and maximum in milliseconds and their ratios to the empty median.
// The effects read the stage's data folder and zip archive, as the demo does.

#include "tn_effect3d.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EffectBench {

const int kFrames = 240;
const float kFrameStep = 1.0f / 60.0f;

// The effects one frame draws, in order, each with the duration its progress
// is measured against. The chain owns them.
class Chain {
public:
    template <class T> T* add(T* effect, float duration = 4.0f) {
        mSteps.push_back(Step{std::unique_ptr<Tolvenhark::Effect3D>(effect), duration});
        return effect;
    }

    // Draws every effect at the time, as the timeline would (progress wraps
    // with the duration, so long runs stay inside the effect).
    void update(float time, float deltaTime);
    void setUp();

private:
    struct Step {
        std::unique_ptr<Tolvenhark::Effect3D> effect;
        float duration;
    };
    std::vector<Step> mSteps;
};

// Makes the chain once the window exists (scene players need its context).
using MakeChain = std::function<void(Chain&)>;
// Runs before each frame's updates: the triggers and splines of the case.
using Drive = std::function<void(float time)>;

void run(benchmark::State& state, const MakeChain& make, const Drive& drive = Drive());

} // namespace EffectBench

#endif
