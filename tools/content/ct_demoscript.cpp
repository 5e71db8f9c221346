#include "ct_demoscript.h"

namespace Content {
namespace {

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;

constexpr float kBar = 2.0f;
constexpr float kBeat = 0.5f;
constexpr float kEnd = 102.0f; // the soundtrack's length

// The background colour changes with the sections of the song.
void addBackground(Script::ScriptEngine& engine) {
    Script::Effect* clear = addEffect(engine.effects, "clear", 0.0f, kEnd);
    addTrigger(clear, "color", "000000000", 0.0f);
    addTrigger(clear, "color", "008012034", 8 * kBar);
    addTrigger(clear, "color", "034006022", 16 * kBar);
    addTrigger(clear, "color", "000000000", 32 * kBar);
    addTrigger(clear, "color", "026012004", 40 * kBar);
}

// A white disk fills the screen and shrinks away where a new section begins.
void addSectionHits(Script::ScriptEngine& engine) {
    for (int bar : {4, 8, 16, 40})
        addEffect(engine.effects, "circle", bar * kBar, bar * kBar + 1.5f);
}

// Strips grow down the screen over the last four bars before a section changes.
void addRisers(Script::ScriptEngine& engine) {
    for (int bar : {12, 28, 44})
        addEffect(engine.effects, "blood", bar * kBar, (bar + 4) * kBar);
}

// A short flash on the second beat of every bar where the snare plays.
void addFlashes(Script::ScriptEngine& engine) {
    for (int bar = 16; bar < 48; ++bar) {
        if (bar >= 32 && bar < 40)
            continue;
        const bool warm = bar % 2 == 0;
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
    addSectionHits(engine);
    addRisers(engine);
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
