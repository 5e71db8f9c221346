#include "ct_demoscript.h"

#include <vector>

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

// After the song: the lightning over black, the lattice flight with scratches
// over it, the octree stepping finer on the beat, the stencil chain in its
// modes, and the boolean cubes redrawn as glowing dots.
void addLinesStencilsAndBoxes(Script::ScriptEngine& engine) {
    const float from = 146.0f;
    auto at = [from](float seconds) { return from + seconds; };
    std::vector<Script::Effect*>& top = engine.effects;

    Script::Effect* clear = addEffect(top, "clear", at(0), at(22));
    addTrigger(clear, "color", "000000000", 0.0f);
    addTrigger(clear, "color", "090082074", 4.0f);
    addTrigger(clear, "color", "004006016", 9.0f);
    addTrigger(clear, "color", "040040048", 14.0f);
    addTrigger(clear, "color", "006006010", 18.0f);

    // The bolts fade in flat, then their ends swing out.
    Script::Effect* lighting = addEffect(top, "lighting", at(0), at(4));
    addSpline(lighting, "alpha", "linear", {{0.0f, 0.0f}, {1.0f, 10.0f}, {3.5f, 15.0f}, {4.0f, 0.0f}});
    addSpline(lighting, "mod", "smooth", {{0.0f, 0.0f}, {1.5f, 10.0f}, {3.0f, 40.0f}, {4.0f, 10.0f}});

    // The flight, worn by more and more scratches.
    addEffect(top, "infinity", at(4), at(9));
    Script::Effect* lines = addEffect(top, "lines", at(5), at(9));
    addTrigger(lines, "count", "30", 0.0f);
    addTrigger(lines, "count", "90", 1.5f);
    addTrigger(lines, "count", "250", 3.0f);
    addSpline(lines, "alpha", "linear", {{0.0f, 4.0f}, {3.0f, 10.0f}, {4.0f, 16.0f}});

    // One level finer every second; alpha, held per level, takes the finest up
    // to where its faint outlines show.
    Script::Effect* cubes = addEffect(top, "cubes", at(9), at(14));
    for (int step = 1; step <= 4; ++step)
        addTrigger(cubes, "step", "1", static_cast<float>(step));
    addSpline(cubes, "alpha", "square", {{0.0f, 10.0f}, {3.0f, 9.0f}, {4.0f, 17.0f}});
    addSpline(cubes, "explode", "smooth", {{0.0f, 10.0f}, {2.0f, 13.0f}, {4.0f, 18.0f}, {5.0f, 30.0f}});
    addSpline(cubes, "zoom", "smooth", {{0.0f, 0.0f}, {2.5f, -1.0f}, {5.0f, -4.0f}});
    addSpline(cubes, "bounce", "smooth",
              {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}, {1.5f, 0.2f}, {2.0f, 0.0f}});

    // The lattice seen through a shrinking disk ("stencilop1" draws inside the
    // marks by default), then scratches over everything ("normal").
    addEffect(top, "stencil", at(14), at(16));
    addEffect(top, "circle", at(14), at(16));
    addEffect(top, "stencilop1", at(14), at(16));
    addEffect(top, "infinity", at(14), at(16));
    Script::Effect* normal = addEffect(top, "stencilop3", at(14), at(16));
    addTrigger(normal, "mode", "normal", 0.0f);
    Script::Effect* scratches = addEffect(top, "lines", at(14), at(16));
    addTrigger(scratches, "count", "25", 0.0f);
    addSpline(scratches, "alpha", "linear", {{0.0f, 6.0f}, {2.0f, 6.0f}});

    // The lattice everywhere but inside the octree's silhouette ("exclude").
    addEffect(top, "stencil", at(16), at(18));
    Script::Effect* shape = addEffect(top, "cubes", at(16), at(18));
    addTrigger(shape, "step", "1", 1.0f);
    addSpline(shape, "explode", "linear", {{0.0f, 10.0f}, {2.0f, 16.0f}});
    addSpline(shape, "zoom", "linear", {{0.0f, 0.5f}, {2.0f, -0.5f}});
    addSpline(shape, "bounce", "linear", {{0.0f, 0.0f}, {2.0f, 0.0f}});
    Script::Effect* exclude = addEffect(top, "stencilop2", at(16), at(18));
    addTrigger(exclude, "mode", "exclude", 0.0f);
    addEffect(top, "infinity", at(16), at(18));

    // The boolean cubes in their corner, then read back as dots over the screen.
    addEffect(top, "boolean", at(18), at(22));
    addEffect(top, "pixels", at(19), at(22));
}

} // namespace

void buildDemoScript(Script::ScriptEngine& engine) {
    addBackground(engine);
    addScenes(engine);
    addRisers(engine);
    addSectionHits(engine);
    addFlashes(engine);
    addFrame(engine);
    addLinesStencilsAndBoxes(engine);
}

std::string demoScriptText() {
    Script::ScriptEngine engine;
    buildDemoScript(engine);
    Script::SaveXML saver;
    return saver.saveMem(engine);
}

} // namespace Content
