// Effects that keep times (or a sign) from their triggers, played a second time
// in one timeline or seeked back to their start, must draw as a fresh one draws:
// the timeline calls resetTriggers at each start and after each seek back, and
// the frames of the first run may not reach into the next.
#include "crashscene.h"
#include "havrune.h"
#include "particles.h"
#include "render2texture.h"
#include "static.h"

#include "support_effects.h"

#include "script_builder.h"
#include "script_effect.h"
#include "script_script.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using EffectTest::sameFrame;

// One run of an effect: its triggers and splines, at its own local times.
typedef std::function<void(Script::Effect*)> RunSetting;

class EffectRestarts : public EffectTest::EffectFrames {
protected:
    void SetUp() override {
        EffectFrames::SetUp();
        crashType = 0;
    }
    void TearDown() override {
        crashType = 0;
        EffectFrames::TearDown();
    }

    // Runs of `name`, each `length` seconds long, one after the other, after
    // `before` (effects every frame draws first, over the whole timeline).
    static void lay(Script::ScriptEngine& timeline, const char* name, float length, int runs,
                    const RunSetting& run, const char* before = nullptr) {
        if (before)
            Script::addEffect(timeline.effects, before, 0.0f, length * static_cast<float>(runs));
        for (int i = 0; i < runs; ++i)
            run(Script::addEffect(timeline.effects, name, length * static_cast<float>(i),
                                  length * static_cast<float>(i + 1)));
        timeline.init();
    }

    // The frames of the timeline at these demo times, in order, each over the
    // same clear and with rand() seeded alike. Times compared across runs lie
    // on quarters and eighths, so that their local times are the same floats.
    std::vector<AM::Image> play(Script::ScriptEngine& timeline, std::initializer_list<float> times) {
        std::vector<AM::Image> frames;
        for (float time : times) {
            std::srand(11);
            beginOverClear(20, 30, 60);
            timeline.update(time);
            frames.push_back(finish());
        }
        return frames;
    }

    static void expectSameFrames(const std::vector<AM::Image>& actual, const std::vector<AM::Image>& fresh) {
        ASSERT_EQ(fresh.size(), actual.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            EXPECT_TRUE(sameFrame(actual[i], fresh[i])) << "frame " << i;
    }
};

// Swollen, expanded, contracting and fading by the end of each run.
void swellAndFade(Script::Effect* run) {
    Script::addTrigger(run, "enlarge", "3", 0.5f);
    Script::addTrigger(run, "expand", "2", 0.5f);
    Script::addTrigger(run, "contract", "", 1.0f);
    Script::addTrigger(run, "end", "", 1.5f);
}

// The outro's lattice seeked back from its end collapsed to a white blob: the
// contraction and the fade still counted from their triggers' times.
TEST_F(EffectRestarts, TheLatticeAgainOrAfterASeekBackStartsAsAFreshOne) {
    ParticlesScene fresh, again;
    setUp(fresh);
    setUp(again);
    Script::ScriptEngine once, twice;
    once.addCallback("particles", &fresh);
    twice.addCallback("particles", &again);
    lay(once, "particles", 3.0f, 1, swellAndFade);
    lay(twice, "particles", 3.0f, 2, swellAndFade);

    const std::vector<AM::Image> start = play(once, {0.25f, 0.75f});
    play(twice, {0.6f, 1.2f, 1.8f, 2.9f});
    expectSameFrames(play(twice, {3.25f, 3.75f}), start);
    play(twice, {4.2f, 5.9f});
    expectSameFrames(play(twice, {0.25f, 0.75f}), start);
}

// One hop down (the jump turns the height over), at 1 s into each run.
void hopOnce(Script::Effect* run) {
    Script::addSpline(run, "alpha", "linear", {{0.0f, 10.0f}, {4.0f, 10.0f}});
    Script::addTrigger(run, "jump", "", 1.0f);
}

TEST_F(EffectRestarts, TheRuneStripAgainHopsUpFromItsStart) {
    Havrune fresh, again;
    setUp(fresh);
    setUp(again);
    Script::ScriptEngine once, twice;
    once.addCallback("havrune", &fresh);
    twice.addCallback("havrune", &again);
    lay(once, "havrune", 4.0f, 1, hopOnce);
    lay(twice, "havrune", 4.0f, 2, hopOnce);

    // Before the jump, at the jump and half a second into its hop.
    const std::vector<AM::Image> start = play(once, {0.25f, 1.125f, 1.625f});
    play(twice, {0.5f, 1.5f, 3.9f});
    expectSameFrames(play(twice, {4.25f, 5.125f, 5.625f}), start);
}

// Tiles that come back at one movement a second; each run crashes later.
void crashLate(Script::Effect* run) {
    Script::addTrigger(run, "speed", "1", 0.0f);
    Script::addTrigger(run, "crash", "", 1.5f);
}

TEST_F(EffectRestarts, TheTilesAgainStandNoFurtherOutThanAtTheStart) {
    Render2Texture capture;
    CrashScene fresh, again;
    setUp(capture);
    setUp(fresh);
    setUp(again);
    Script::ScriptEngine once, twice;
    for (Script::ScriptEngine* timeline : {&once, &twice})
        timeline->addCallback("render2texture", &capture);
    once.addCallback("crash", &fresh);
    twice.addCallback("crash", &again);
    lay(once, "crash", 2.0f, 1, crashLate, "render2texture");
    lay(twice, "crash", 2.0f, 2, crashLate, "render2texture");

    // The crash of the first run turns the tiles (crashType 1) before the fresh
    // effect draws; neither compared run has crashed yet.
    play(twice, {0.5f, 1.6f, 1.9f});
    const std::vector<AM::Image> start = play(once, {0.25f, 0.75f});
    expectSameFrames(play(twice, {2.25f, 2.75f}), start);
}

// Noise fading at half a second from the start, and again from 1 s on.
void fadeFromOne(Script::Effect* run) {
    Script::addTrigger(run, "falloffspeed", "0.5", 0.0f);
    Script::addTrigger(run, "falloff", "", 1.0f);
}

TEST_F(EffectRestarts, TheNoiseAgainFadesFromItsStart) {
    Static fresh, again;
    setUpSeeded(fresh, 5);
    setUpSeeded(again, 5);
    Script::ScriptEngine once, twice;
    once.addCallback("static", &fresh);
    twice.addCallback("static", &again);
    lay(once, "static", 2.0f, 1, fadeFromOne);
    lay(twice, "static", 2.0f, 2, fadeFromOne);

    const std::vector<AM::Image> start = play(once, {0.25f, 0.5f});
    // Sixteen frames show every view of the noise once: the next run begins
    // with the first view again, as the fresh one does.
    play(twice,
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f});
    expectSameFrames(play(twice, {2.25f, 2.5f}), start);
}

} // namespace
