#include "ct_demoscript.h"

namespace Content {
namespace {

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;

constexpr float kBar = 2.0f;
constexpr float kBeat = 0.5f;
constexpr float kEnd = 102.0f; // the soundtrack's length

// The background colour changes with the sections of the song. The cathedral
// fills the whole picture every frame, so no clear runs under it: the scene
// player clears the depth it needs itself.
void addBackground(Script::ScriptEngine& engine) {
    Script::Effect* intro = addEffect(engine.effects, "clear", 0.0f, 24 * kBar);
    addTrigger(intro, "color", "000000000", 0.0f);
    addTrigger(intro, "color", "008012034", 8 * kBar);
    addTrigger(intro, "color", "034006022", 16 * kBar);
    Script::Effect* rising = addEffect(engine.effects, "clear", 32 * kBar, 40 * kBar);
    addTrigger(rising, "color", "000000000", 0.0f);
    Script::Effect* outro = addEffect(engine.effects, "clear", 50 * kBar, kEnd);
    addTrigger(outro, "color", "026012004", 0.0f);
}

// The abyss when the beat comes in, the cathedral with the lead, the abyss again
// for the break (the camera slowly rising out of it), the cathedral to the end.
void addScenes(Script::ScriptEngine& engine) {
    addEffect(engine.effects, "drev", 8 * kBar, 24 * kBar);
    addEffect(engine.effects, "podium", 24 * kBar, 32 * kBar);
    Script::Effect* rising = addEffect(engine.effects, "drev", 32 * kBar, 40 * kBar);
    addSpline(rising, "y", "smooth", {{0.0f, 0.0f}, {8 * kBar, 30.0f}});
    addEffect(engine.effects, "podium", 40 * kBar, 50 * kBar);
}

// Strips grow down the screen over the bars before a section changes.
void addRisers(Script::ScriptEngine& engine) {
    for (int bar : {4, 28, 45})
        addEffect(engine.effects, "blood", bar * kBar, (bar + 3) * kBar);
}

// A white disk fills the screen where a new section begins and shrinks away to
// show it.
void addSectionHits(Script::ScriptEngine& engine) {
    for (int bar : {8, 24, 32, 40})
        addEffect(engine.effects, "circle", bar * kBar, bar * kBar + 1.5f);
}

// A short flash on the second beat of every other bar where the snare plays.
void addFlashes(Script::ScriptEngine& engine) {
    for (int bar = 16; bar < 48; bar += 2) {
        if (bar >= 32 && bar < 40)
            continue;
        const bool warm = bar % 4 == 0;
        Script::Effect* flash =
            addEffect(engine.effects, "flash", bar * kBar + kBeat, bar * kBar + kBeat + 0.4f);
        addTrigger(flash, "r", "1", 0.0f);
        addTrigger(flash, "g", warm ? "0.55" : "0.9", 0.0f);
        addTrigger(flash, "b", warm ? "0.15" : "1", 0.0f);
    }
}

// The frame fades in at the start and out at the end, over everything else.
void addFrame(Script::ScriptEngine& engine) {
    Script::Effect* overlay = addEffect(engine.effects, "overlay", 0.0f, kEnd);
    addSpline(overlay, "alpha", "linear",
              {{0.0f, 0.0f}, {3.0f, 100.0f}, {kEnd - 4.0f, 100.0f}, {kEnd, 0.0f}});
}

} // namespace

void buildDemoScript(Script::ScriptEngine& engine) {
    addBackground(engine);
    addScenes(engine);
    addRisers(engine);
    addSectionHits(engine);
    addFlashes(engine);
    addFrame(engine);
}

std::string demoScriptText() {
    Script::ScriptEngine engine;
    buildDemoScript(engine);
    Script::SaveXML saver;
    return saver.saveMem(engine);
}

} // namespace Content
