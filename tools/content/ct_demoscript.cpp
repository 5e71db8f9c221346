#include "ct_demoscript.h"

#include "letters.h"
#include "mu_plan.h"

#include <string>
#include <vector>

namespace Content {
namespace {

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;
using Effects = std::vector<Script::Effect*>;

// Times come from the soundtrack's plan, so that the picture changes where the
// music does.
float bar(int n) {
    return static_cast<float>(Music::Plan::seconds(n));
}
constexpr float kBeat = static_cast<float>(Music::Plan::kSecondsPerBeat);
constexpr float kEnd = static_cast<float>(Music::Plan::kLengthSeconds);

// The seconds of the n-th accent of a kind, counted from 0.
float accent(Music::AccentKind kind, int n) {
    for (const Music::Accent& a : Music::Plan::kAccents)
        if (a.kind == kind && n-- == 0)
            return static_cast<float>(Music::Plan::seconds(a));
    return kEnd;
}
float impact(int n) {
    return accent(Music::AccentKind::Impact, n);
}
float jump(int n) {
    return accent(Music::AccentKind::Jump, n);
}
float drumsOut() {
    return accent(Music::AccentKind::DrumsOut, 0);
}

// The loading screen's line runs over the script's top-level effects, and is
// whole at the last loading step only when they are few. So, while the script
// is written section by section, two changes that no frame can tell apart keep
// their number low: a clear that goes on where the last one ended is that
// clear, with one more colour; and an effect that holds no trigger and draws
// right after another one, within its span, is nested in it, to be driven at the
// same point of the frame with the same local time and progress. Nothing that
// holds a trigger is nested: a seek back re-arms only top-level triggers.

Script::Effect* lastClear(Effects& top) {
    for (auto e = top.rbegin(); e != top.rend(); ++e)
        if ((*e)->name == "clear")
            return *e;
    return nullptr;
}

// The clear that is the ground of [start, end), in a colour of its own from
// start: the last clear, made longer, when it ends at start.
Script::Effect* clearTo(Effects& top, float start, float end, const char* color) {
    Script::Effect* clear = lastClear(top);
    if (clear && clear->end == start)
        clear->end = end;
    else
        clear = addEffect(top, "clear", start, end);
    addTrigger(clear, "color", color, start - clear->start);
    return clear;
}

// The ground takes another colour at a time within the last clear.
void recolourAt(Effects& top, float time, const char* color) {
    Script::Effect* clear = lastClear(top);
    addTrigger(clear, "color", color, time - clear->start);
}

// An effect without triggers over [start, end) of the demo's time, drawn right
// after the top-level effect host (and what is nested in it before) in every
// frame of its span, which host's span holds. The hosts start on whole seconds:
// subtracting that start rounds nothing, so the effect meets every demo time as
// it would at the top level.
Script::Effect* nestIn(Script::Effect* host, const char* name, float start, float end) {
    return addEffect(host->children, name, start - host->start, end - host->start);
}

// A flash of a colour fading over its own length: the joins between sections.
void flashAt(Effects& top, float start, float length, const char* r, const char* g, const char* b) {
    Script::Effect* flash = addEffect(top, "flash", start, start + length);
    addTrigger(flash, "r", r, 0.0f);
    addTrigger(flash, "g", g, 0.0f);
    addTrigger(flash, "b", b, 0.0f);
}

// The white disk that fills the screen where a section begins and shrinks to
// show it, drawn after host.
void hitAt(Script::Effect* host, float start) {
    nestIn(host, "circle", start, start + 1.5f);
}

// Strips grow down the screen over the bars of a riser, drawn after host.
void riserBefore(Script::Effect* host, float end) {
    nestIn(host, "blood", end - static_cast<float>(Music::Plan::kRiserBars * Music::Plan::kSecondsPerBar),
           end);
}

// Television noise over the picture, fading to nothing over its length.
void fadingNoise(Effects& top, float start, float length) {
    Script::Effect* noise = addEffect(top, "static", start, start + length);
    addTrigger(noise, "falloffspeed", std::to_string(1.0f / length), 0.0f);
    addTrigger(noise, "falloff", "", 0.0f);
}

// The sun's sprites rising through their cone, fading in and out over [start, end).
void sunrise(Effects& top, float start, float end, float alpha) {
    const float length = end - start;
    Script::Effect* sun = addEffect(top, "sun", start, end);
    addSpline(sun, "alpha", "smooth",
              {{0.0f, 0.0f}, {length * 0.4f, alpha}, {length - 1.5f, alpha}, {length, 0.0f}});
    addSpline(sun, "width", "linear", {{0.0f, 0.5f}, {length, 3.0f}});
    addSpline(sun, "cone", "square", {{0.0f, 10.0f}});
    addSpline(sun, "base", "smooth", {{0.0f, -7.0f}, {length, -2.0f}});
    addSpline(sun, "rotate", "linear", {{0.0f, -10.0f}, {length, 10.0f}});
}

// The ghost of the logo fading in, turning into the logo at `change`.
void logo(Effects& top, float start, float end, float change) {
    const float length = end - start;
    Script::Effect* yelvaran = addEffect(top, "yelvaran", start, end);
    addTrigger(yelvaran, "change", "", change - start);
    addSpline(yelvaran, "alpha", "linear",
              {{0.0f, 0.0f}, {3.0f, 10.0f}, {length - 1.5f, 10.0f}, {length, 0.0f}});
}

// Intro: out of the dark the sun's sprites rise, the ghost of the logo fades
// in, and at the impact the logo takes its place under a flash and a flicker of
// lightning.
void intro(Effects& top) {
    clearTo(top, bar(0), bar(8), "000000000");
    recolourAt(top, impact(0), "002003010");
    sunrise(top, bar(0), bar(8), 15.0f);
    logo(top, bar(1) + 1.0f, bar(8), impact(0));
    Script::Effect* bolts = addEffect(top, "lighting", impact(0) - 0.2f, impact(0) + 1.6f);
    addSpline(bolts, "alpha", "linear", {{0.0f, 0.0f}, {0.2f, 15.0f}, {1.8f, 0.0f}});
    addSpline(bolts, "mod", "smooth", {{0.0f, 10.0f}, {0.9f, 40.0f}, {1.8f, 10.0f}});
    flashAt(top, impact(0), 0.8f, "1", "1", "1");
}

// Build: the scroller's spiral flies in over the hats and the bass; scratches
// come with the kick, strips grow over the sweep into the drop.
void build(Effects& top) {
    const float from = bar(8), to = bar(16);
    clearTo(top, from, to, "004006020");
    Script::Effect* hypno = addEffect(top, "hypno", from, to);
    addSpline(hypno, "twist", "smooth", {{0.0f, 0.0f}, {6.0f, 0.0f}, {10.0f, 4.0f}, {16.0f, 0.0f}});
    addSpline(hypno, "spread", "smooth", {{0.0f, 0.0f}, {8.0f, 0.0f}, {12.0f, 3.0f}, {16.0f, 1.0f}});
    addSpline(hypno, "alpha", "linear", {{0.0f, 0.0f}, {3.0f, 2.0f}, {14.5f, 2.0f}, {16.0f, 0.0f}});
    const float kick = accent(Music::AccentKind::KickIn, 0);
    Script::Effect* lines = addEffect(top, "lines", kick, to);
    addTrigger(lines, "count", "20", 0.0f);
    addTrigger(lines, "count", "60", 4.0f);
    addSpline(lines, "alpha", "linear", {{0.0f, 4.0f}, {8.0f, 10.0f}});
    riserBefore(lines, to);
    hitAt(hypno, from);
}

// Drop: the abyss with a flash on every other snare, the twister's arms fed back
// through the zoom blur, and the octree stepping one level finer every other bar.
void drop(Effects& top) {
    const float from = bar(16), to = bar(32);
    Script::Effect* ground = clearTo(top, from, bar(24), "008012034");
    nestIn(ground, "drev", from, bar(24));
    for (int b = 18; b < 24; b += 2)
        flashAt(top, bar(b) + kBeat, 0.4f, "1", b % 4 == 0 ? "0.55" : "0.9", b % 4 == 0 ? "0.15" : "1");
    hitAt(ground, from);

    clearTo(top, bar(24), bar(28), "004010026");
    recolourAt(top, bar(24) + 4.0f, "000000000");
    Script::Effect* twister = nestIn(ground, "twister", bar(24), bar(28));
    addSpline(twister, "speed", "smooth", {{0.0f, 8.0f}, {4.0f, 20.0f}, {8.0f, 12.0f}});
    Script::Effect* blur = addEffect(top, "blur", bar(25), bar(27));
    addTrigger(blur, "amount", "0.85", 0.0f);
    addTrigger(blur, "step", "0.08", 0.0f);
    addTrigger(blur, "lowstep", "0.015", 0.0f);
    addTrigger(blur, "falloffspeed", "0.3", 0.0f);
    addTrigger(blur, "falloff", "", 3.0f);
    flashAt(top, bar(24), 0.5f, "1", "1", "1");

    clearTo(top, bar(28), to, "006006010");
    Script::Effect* cubes = addEffect(top, "cubes", bar(28), to);
    // Two levels finer, 64 cubes: the next level's 512 outlined boxes would not
    // fit a frame's time.
    addTrigger(cubes, "step", "1", bar(1), 2, bar(2));
    addSpline(cubes, "alpha", "square", {{0.0f, 10.0f}, {6.0f, 9.0f}});
    addSpline(cubes, "explode", "smooth", {{0.0f, 10.0f}, {4.0f, 13.0f}, {8.0f, 20.0f}});
    addSpline(cubes, "zoom", "smooth", {{0.0f, 0.0f}, {4.0f, -1.0f}, {8.0f, -2.5f}});
    addSpline(cubes, "bounce", "smooth",
              {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}, {1.5f, 0.2f}, {2.0f, 0.0f}});
    flashAt(top, bar(28), 0.5f, "1", "1", "1");
}

// Break and the first half of the crash: the cathedral, the metaballs floating
// above its altar (they draw in the cathedral's camera and depth: podium, then
// meta), noise over the change into it, strips over the riser, and at the
// impact the whole picture is captured and shattered into flying tiles.
void cathedral(Effects& top) {
    const float from = bar(32), to = bar(44);
    Script::Effect* podium = addEffect(top, "podium", from, to);
    addSpline(podium, "y", "smooth", {{0.0f, 25.0f}, {8.0f, 0.0f}, {16.0f, 5.0f}, {24.0f, 10.0f}});
    nestIn(podium, "meta", from, to);
    fadingNoise(top, from, 2.5f);
    riserBefore(podium, bar(40));

    // The copy of every frame costs a frame's time: it runs while the tiles fly.
    nestIn(podium, "render2texture", bar(40), bar(41));
    Script::Effect* crash = addEffect(top, "crash", bar(40), bar(41));
    addTrigger(crash, "speed", "0.8", 0.0f);
    addTrigger(crash, "crash", "", 0.0f);
}

// The rest of the crash: the abyss again, seen from higher up; the lattice
// flight, shattered at the second impact; then fire thrown out of the centre.
void crash(Effects& top) {
    Script::Effect* ground = clearTo(top, bar(44), bar(48), "008012034");
    Script::Effect* abyss = nestIn(ground, "drev", bar(44), bar(48));
    addSpline(abyss, "y", "smooth", {{0.0f, 60.0f}, {8.0f, 20.0f}});
    for (int b = 44; b < 48; b += 2)
        flashAt(top, bar(b) + kBeat, 0.4f, "1", "0.9", "1");
    flashAt(top, bar(44), 0.5f, "1", "1", "1");

    clearTo(top, bar(48), bar(52), "000000000");
    nestIn(ground, "infinity", bar(48), bar(52));
    nestIn(ground, "render2texture", impact(2), impact(2) + bar(1));
    Script::Effect* tiles = addEffect(top, "crash", impact(2), impact(2) + bar(1));
    addTrigger(tiles, "speed", "1.2", 0.0f);
    addTrigger(tiles, "crash", "", 0.0f);

    clearTo(top, bar(52), bar(56), "012005002");
    recolourAt(top, bar(52) + 6.0f, "004003010");
    Script::Effect* fire = addEffect(top, "fire", bar(52), bar(56));
    addSpline(fire, "intensity", "smooth", {{0.0f, 0.0f}, {0.6f, 70.0f}, {6.5f, 70.0f}, {8.0f, 0.0f}});
    addSpline(fire, "size", "linear", {{0.0f, 4.0f}, {8.0f, 11.0f}});
    flashAt(top, bar(52), 0.6f, "1", "0.55", "0.15");
}

// One greetings object names the first eight greeted, the other the last
// eight, a row at a time, swapping every three and a half beats.
void greetings(Effects& top, const char* name, int firstRow, float posy, const char* red, const char* green,
               const char* blue) {
    const float start = bar(56) + 1.0f;
    const float row = 3.5f * kBeat;
    const float length = 8 * row;
    Script::Effect* greetings = addEffect(top, name, start, start + length);
    addTrigger(greetings, "size", "0.05", 0.0f);
    addTrigger(greetings, "r", red, 0.0f);
    addTrigger(greetings, "g", green, 0.0f);
    addTrigger(greetings, "b", blue, 0.0f);
    for (int i = 0; i < 8; ++i)
        addTrigger(greetings, "text", Letters::kGreets[firstRow + i], i * row);
    addSpline(greetings, "alpha", "linear",
              {{0.0f, 0.0f}, {0.5f, 10.0f}, {length - 0.5f, 10.0f}, {length, 0.0f}});
    // The row's middle, where the name is, drifts across the middle of the screen.
    addSpline(greetings, "posx", "linear", {{0.0f, -4.0f}, {length, -8.0f}});
    addSpline(greetings, "posy", "square", {{0.0f, posy}});
}

// Interlude: the rune strip slides across and hops on every blip of the music,
// under the two rows of greetings.
void interlude(Effects& top) {
    const float from = bar(56), to = bar(64);
    clearTo(top, from, to, "004006020");
    Script::Effect* havrune = addEffect(top, "havrune", from, to);
    addTrigger(havrune, "jumpheight", "0.8", 0.0f);
    addTrigger(havrune, "jumpspeed", "1.5", 0.0f);
    for (int i = 0; i < 4; ++i)
        addTrigger(havrune, "jump", "", jump(i) - from);
    addSpline(havrune, "alpha", "linear", {{0.0f, 0.0f}, {1.0f, 20.0f}, {15.0f, 20.0f}, {16.0f, 0.0f}});
    addSpline(havrune, "zoom", "square", {{0.0f, -40.0f}});
    addSpline(havrune, "offset", "smooth", {{0.0f, -2.0f}, {16.0f, 2.0f}});
    greetings(top, "greetings", 0, 3.2f, "1", "0.85", "0.5");
    greetings(top, "greetings2", 8, -3.2f, "0.6", "0.9", "1");
    flashAt(top, from, 0.6f, "0.6", "0.8", "1");
}

// Climax: the panorama builds from tiles and the ball flies in over it; at the
// second impact the stencil chain: the abyss seen through a shrinking disk
// over the twister, then the cathedral seen through the octree's silhouette
// while the panorama builds up again everywhere else; last the boolean cubes
// read back as a screen of glowing dots.
void climax(Effects& top) {
    Script::Effect* ground = clearTo(top, bar(64), bar(72), "000000000");
    recolourAt(top, bar(64) + 3.0f, "014024070"); // the ground of the ball's skin
    nestIn(ground, "preball", bar(64), bar(64) + 3.0f);
    Script::Effect* ball = addEffect(top, "ball", bar(64) + 3.0f, bar(72));
    addTrigger(ball, "speed", "1500", 0.0f);
    // Every shell is blended over the whole ball: six of them fit a frame's time.
    addTrigger(ball, "layers", "6", 0.0f);
    addTrigger(ball, "count", "16", 0.0f);
    addTrigger(ball, "move", "", 2.5f, 6, 2.0f);
    addSpline(ball, "alphastep", "linear", {{0.0f, 9.0f}, {13.0f, 6.0f}});
    addSpline(ball, "step", "linear", {{0.0f, 3.0f}, {13.0f, 3.0f}});
    addSpline(ball, "size", "smooth", {{0.0f, 20.0f}, {5.0f, 30.0f}, {13.0f, 22.0f}});
    flashAt(top, impact(3), 0.8f, "1", "1", "1");

    const float chain = impact(4), half = bar(74), dots = bar(76);
    clearTo(top, chain, half, "004010026");
    Script::Effect* twister = nestIn(ground, "twister", chain, half);
    addSpline(twister, "speed", "smooth", {{0.0f, 14.0f}, {4.0f, 8.0f}});
    nestIn(ground, "stencil", chain, half);
    nestIn(ground, "circle", chain, half);
    nestIn(ground, "stencilop1", chain, half); // no mode: only inside the marks
    nestIn(ground, "drev", chain, half);
    Script::Effect* everywhere = addEffect(top, "stencilop3", chain, half);
    addTrigger(everywhere, "mode", "normal", 0.0f);
    flashAt(top, chain, 0.6f, "1", "1", "1");

    // The octree leaves its depth test reversed, which a scene drawn after it in
    // the frame would fail everywhere: the cathedral comes first.
    Script::Effect* podium = addEffect(top, "podium", half, dots);
    addSpline(podium, "y", "linear", {{0.0f, 10.0f}, {4.0f, 20.0f}});
    nestIn(podium, "stencil", half, dots);
    Script::Effect* shape = addEffect(top, "cubes", half, dots);
    addTrigger(shape, "step", "1", 0.0f, 2, 0.0f);
    addSpline(shape, "explode", "linear", {{0.0f, 10.0f}, {4.0f, 16.0f}});
    addSpline(shape, "zoom", "linear", {{0.0f, -1.0f}, {4.0f, -2.5f}});
    addSpline(shape, "bounce", "linear", {{0.0f, 0.0f}, {4.0f, 0.0f}});
    Script::Effect* outside = addEffect(top, "stencilop2", half, dots);
    addTrigger(outside, "mode", "exclude", 0.0f);
    nestIn(outside, "preball", half, dots);
    Script::Effect* again = addEffect(top, "stencilop3", half, dots);
    addTrigger(again, "mode", "normal", 0.0f);

    Script::Effect* dark = clearTo(top, dots, bar(80), "000000000");
    nestIn(dark, "boolean", dots, bar(80));
    nestIn(dark, "pixels", dots + 1.0f, bar(80));
    Script::Effect* bolts = nestIn(dark, "lighting", bar(78), bar(80));
    addSpline(bolts, "alpha", "linear", {{0.0f, 0.0f}, {1.0f, 10.0f}, {3.5f, 15.0f}, {4.0f, 0.0f}});
    addSpline(bolts, "mod", "smooth", {{0.0f, 0.0f}, {1.5f, 10.0f}, {3.0f, 40.0f}, {4.0f, 10.0f}});
}

// Outro: the lattice of glowing streaks swells and shrinks on the last beats,
// and when the drums stop the sun rises once more behind the logo, which
// darkens under noise as the pads fade.
void outro(Effects& top) {
    const float from = bar(80), out = drumsOut();
    clearTo(top, from, kEnd, "000000000");
    Script::Effect* lattice = addEffect(top, "particles", from, out);
    // Gentle swells: each streak covers the square of its growth, all of it blended.
    addTrigger(lattice, "enlarge", "0.5", 0.5f);
    addTrigger(lattice, "enlarge", "0.4", 2.5f);
    addTrigger(lattice, "expand", "1", 4.0f, 2, 1.0f);
    addTrigger(lattice, "contract", "", 5.5f);
    addTrigger(lattice, "end", "", 7.0f);
    sunrise(top, out, bar(88), 12.0f);
    logo(top, out, bar(88), out + 4.0f);
    fadingNoise(top, bar(86), bar(88) - bar(86));
    hitAt(lattice, from);
}

// The frame fades in at the start and out at the end, over everything else.
void frame(Effects& top) {
    Script::Effect* overlay = addEffect(top, "overlay", 0.0f, kEnd);
    addSpline(overlay, "alpha", "linear",
              {{0.0f, 0.0f}, {3.0f, 100.0f}, {kEnd - 4.0f, 100.0f}, {kEnd, 0.0f}});
}

} // namespace

void buildDemoScript(Script::ScriptEngine& engine) {
    Effects& top = engine.effects;
    intro(top);
    build(top);
    drop(top);
    cathedral(top);
    crash(top);
    interlude(top);
    climax(top);
    outro(top);
    frame(top);
}

std::string demoScriptText() {
    Script::ScriptEngine engine;
    buildDemoScript(engine);
    Script::SaveXML saver;
    return saver.saveMem(engine);
}

} // namespace Content
