#include "ct_demoscript.h"

#include "letters.h"
#include <vector>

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

// After the soundtrack, on a night-blue ground of its own: the scroller's spiral
// flies in; both greetings objects name the greeted, one row each at the top and
// the bottom; the rune strip hops across; the ghost of the logo fades in and
// turns into the logo.
constexpr float kLettersStart = 124.0f;
constexpr float kLettersEnd = 146.0f;

void addScroller(Script::ScriptEngine& engine) {
    Script::Effect* hypno = addEffect(engine.effects, "hypno", kLettersStart, kLettersStart + 19.0f);
    addSpline(hypno, "twist", "smooth", {{0.0f, 0.0f}, {6.0f, 0.0f}, {10.0f, 4.0f}, {14.0f, 0.0f}});
    addSpline(hypno, "spread", "smooth", {{0.0f, 0.0f}, {8.0f, 0.0f}, {12.0f, 3.0f}, {16.0f, 0.0f}});
    addSpline(hypno, "alpha", "linear", {{0.0f, 0.0f}, {4.0f, 2.0f}, {15.0f, 2.0f}, {19.0f, 0.0f}});
}

// One object shows the first eight names, the other the last eight, each a row
// at a time, swapping on every third beat.
void addGreetings(Script::ScriptEngine& engine, const char* name, int firstRow, float posy, const char* red,
                  const char* green, const char* blue) {
    const float start = kLettersStart + 2.0f;
    const float length = 8 * 3 * kBeat;
    Script::Effect* greetings = addEffect(engine.effects, name, start, start + length);
    addTrigger(greetings, "size", "0.05", 0.0f);
    addTrigger(greetings, "r", red, 0.0f);
    addTrigger(greetings, "g", green, 0.0f);
    addTrigger(greetings, "b", blue, 0.0f);
    for (int i = 0; i < 8; ++i)
        addTrigger(greetings, "text", Letters::kGreets[firstRow + i], i * 3 * kBeat);
    addSpline(greetings, "alpha", "linear",
              {{0.0f, 0.0f}, {0.5f, 10.0f}, {length - 0.5f, 10.0f}, {length, 0.0f}});
    // The row's middle, where the name is, drifts across the middle of the screen.
    addSpline(greetings, "posx", "linear", {{0.0f, -4.0f}, {length, -8.0f}});
    addSpline(greetings, "posy", "square", {{0.0f, posy}});
}

// The strip further away than it is made for, so that all of it shows and its
// hops stay on the screen; it hops on every bar, and is gone when the logo comes.
void addRuneStrip(Script::ScriptEngine& engine) {
    const float start = kLettersStart + 9.0f;
    const float length = 8.0f;
    Script::Effect* havrune = addEffect(engine.effects, "havrune", start, start + length);
    addTrigger(havrune, "jumpheight", "0.8", 0.0f);
    addTrigger(havrune, "jumpspeed", "3", 0.0f);
    addTrigger(havrune, "jump", "", kBar, 3, kBar);
    addSpline(havrune, "alpha", "linear",
              {{0.0f, 0.0f}, {1.0f, 20.0f}, {length - 1.0f, 20.0f}, {length, 0.0f}});
    addSpline(havrune, "zoom", "square", {{0.0f, -40.0f}});
    addSpline(havrune, "offset", "smooth", {{0.0f, -5.0f}, {length, 5.0f}});
}

void addLogo(Script::ScriptEngine& engine) {
    const float start = kLettersStart + 16.0f;
    const float length = kLettersEnd - start;
    Script::Effect* yelvaran = addEffect(engine.effects, "yelvaran", start, kLettersEnd);
    addTrigger(yelvaran, "change", "", 3.0f);
    addSpline(yelvaran, "alpha", "linear",
              {{0.0f, 0.0f}, {2.0f, 10.0f}, {length - 1.0f, 10.0f}, {length, 0.0f}});
}

void addLettersAndPictures(Script::ScriptEngine& engine) {
    Script::Effect* ground = addEffect(engine.effects, "clear", kLettersStart, kLettersEnd);
    addTrigger(ground, "color", "004006020", 0.0f);
    addScroller(engine);
    addRuneStrip(engine);
    addGreetings(engine, "greetings", 0, 3.2f, "1", "0.85", "0.5");
    addGreetings(engine, "greetings2", 8, -3.2f, "0.6", "0.9", "1");
    addLogo(engine);
}

// After the song: the frame copies, the twister and the ball, each plainly in
// view over a clear of their own. The twister's arms are fed back through the
// zoom blur, then captured and shattered four times (each crash turns the
// tiles another way); the panorama builds up from tiles, and the ball flies in
// over it, chasing new targets.
void addFrameCopies(Script::ScriptEngine& engine) {
    const float from = 102.0f;
    Script::Effect* clear = addEffect(engine.effects, "clear", from, from + 22.0f);
    addTrigger(clear, "color", "004010026", 0.0f);
    addTrigger(clear, "color", "000000000", 12.0f);
    addTrigger(clear, "color", "014024070", 15.0f); // the ground of the ball's skin

    Script::Effect* twister = addEffect(engine.effects, "twister", from, from + 12.0f);
    addSpline(twister, "speed", "smooth", {{0.0f, 8.0f}, {6.0f, 20.0f}, {12.0f, 12.0f}});

    Script::Effect* blur = addEffect(engine.effects, "blur", from + 2.0f, from + 6.0f);
    addTrigger(blur, "amount", "0.85", 0.0f);
    addTrigger(blur, "step", "0.08", 0.0f);
    addTrigger(blur, "lowstep", "0.015", 0.0f);
    addTrigger(blur, "falloffspeed", "0.6", 0.0f);
    addTrigger(blur, "falloff", "", 2.0f);

    addEffect(engine.effects, "render2texture", from + 6.0f, from + 12.0f);
    Script::Effect* crash = addEffect(engine.effects, "crash", from + 6.0f, from + 12.0f);
    addTrigger(crash, "speed", "1.2", 0.0f);
    addTrigger(crash, "crash", "", 0.2f, 4, 1.4f);

    addEffect(engine.effects, "preball", from + 12.0f, from + 15.0f);

    Script::Effect* ball = addEffect(engine.effects, "ball", from + 15.0f, from + 22.0f);
    addTrigger(ball, "speed", "1500", 0.0f);
    addTrigger(ball, "layers", "10", 0.0f);
    addTrigger(ball, "count", "16", 0.0f);
    addTrigger(ball, "move", "", 2.5f, 3, 1.5f);
    addSpline(ball, "alphastep", "linear", {{0.0f, 9.0f}, {7.0f, 6.0f}});
    addSpline(ball, "step", "linear", {{0.0f, 3.0f}, {7.0f, 3.0f}});
    addSpline(ball, "size", "smooth", {{0.0f, 20.0f}, {3.5f, 36.0f}, {7.0f, 24.0f}});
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
    addFrameCopies(engine);
    addLettersAndPictures(engine);
    addLights(engine);
    addLinesStencilsAndBoxes(engine);
}

std::string demoScriptText() {
    Script::ScriptEngine engine;
    buildDemoScript(engine);
    Script::SaveXML saver;
    return saver.saveMem(engine);
}

} // namespace Content
