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

// After the song, until the script is laid out again around a longer one: fire,
// sun, the streak lattice, and the metaballs over the cathedral's altar, with
// television noise between the lattice and the cathedral.
constexpr float kLightsStart = 168.0f;
constexpr float kLightsEnd = 190.0f;

void addLights(Script::ScriptEngine& engine) {
    const float t0 = kLightsStart;
    Script::Effect* clear = addEffect(engine.effects, "clear", t0, kLightsEnd);
    addTrigger(clear, "color", "012005002", 0.0f);
    addTrigger(clear, "color", "004003010", 4.5f);
    addTrigger(clear, "color", "000000000", 9.0f);

    Script::Effect* fire = addEffect(engine.effects, "fire", t0, t0 + 4.5f);
    addSpline(fire, "intensity", "smooth", {{0.0f, 0.0f}, {0.6f, 70.0f}, {3.6f, 70.0f}, {4.5f, 0.0f}});
    addSpline(fire, "size", "linear", {{0.0f, 4.0f}, {4.5f, 16.0f}});

    Script::Effect* sun = addEffect(engine.effects, "sun", t0 + 4.5f, t0 + 9.0f);
    addSpline(sun, "alpha", "smooth", {{0.0f, 0.0f}, {0.8f, 15.0f}, {3.7f, 15.0f}, {4.5f, 0.0f}});
    addSpline(sun, "width", "linear", {{0.0f, 0.0f}, {4.5f, 3.0f}});
    addSpline(sun, "cone", "square", {{0.0f, 10.0f}});
    addSpline(sun, "base", "smooth", {{0.0f, -6.0f}, {4.5f, -2.0f}});
    addSpline(sun, "rotate", "linear", {{0.0f, -10.0f}, {4.5f, 10.0f}});

    Script::Effect* lattice = addEffect(engine.effects, "particles", t0 + 9.0f, t0 + 13.0f);
    addTrigger(lattice, "enlarge", "2", 0.5f);
    addTrigger(lattice, "enlarge", "1.5", 1.5f);
    addTrigger(lattice, "expand", "1", 2.0f, 2, 0.5f);
    addTrigger(lattice, "contract", "", 2.5f);
    addTrigger(lattice, "end", "", 3.0f);

    // The metaballs draw in the cathedral's camera and depth: podium, then meta.
    Script::Effect* podium = addEffect(engine.effects, "podium", t0 + 13.0f, kLightsEnd);
    addSpline(podium, "y", "smooth", {{0.0f, 25.0f}, {6.0f, 0.0f}, {9.0f, 5.0f}});
    addEffect(engine.effects, "meta", t0 + 13.0f, kLightsEnd);

    Script::Effect* noise = addEffect(engine.effects, "static", t0 + 12.5f, t0 + 15.0f);
    addTrigger(noise, "falloffspeed", "0.5", 0.0f);
    addTrigger(noise, "falloff", "", 0.5f);
}

} // namespace

void buildDemoScript(Script::ScriptEngine& engine) {
    addBackground(engine);
    addScenes(engine);
    addRisers(engine);
    addSectionHits(engine);
    addFlashes(engine);
    addFrame(engine);
    addLights(engine);
}

std::string demoScriptText() {
    Script::ScriptEngine engine;
    buildDemoScript(engine);
    Script::SaveXML saver;
    return saver.saveMem(engine);
}

} // namespace Content
