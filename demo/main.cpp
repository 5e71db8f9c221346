// The demo's entry point: the runner, the places the demo's files lie, one object
// of every effect bound to its name in the timeline, and the run. It is started
// from the stage's bin/ folder; everything it reads lies one level up.
#include "demoeffects.h"

#include "tn_base.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

void play() {
    Tolvenhark::Base base;
    DemoEffects::addArchives(base);
    // Opens the window: the effects below need its OpenGL context.
    base.load("");

    // Destroyed before base, while the window their textures live in is open.
    DemoEffects effects(base);
    base.run();
}

} // namespace

int main() {
    // A file-size limit must fail a write as a write, which the archives report and
    // clean up after, not end the demo before it can write its configuration back.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        play();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "Error: Unknown exception!\n");
        return 1;
    }
    return 0;
}
