// The demo's entry point: the runner, the places the demo's files lie, one object
// of every effect bound to its name in the timeline, and the run. It is started
// from the stage's bin/ folder; everything it reads lies one level up.
#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "drevplayer.h"
#include "flash.h"
#include "greetings.h"
#include "havrune.h"
#include "hypno.h"
#include "loading.h"
#include "overlay.h"
#include "yelvaran.h"

#include "tn_base.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace {

// Owns the effects and destroys them last-made first on every way out, while the
// runner (made before them) still holds the window their textures live in.
class EffectList {
public:
    EffectList() { mEffects.reserve(kMaxEffects); }
    ~EffectList() {
        while (!mEffects.empty()) {
            delete mEffects.back();
            mEffects.pop_back();
        }
    }
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;

    template <class T, class... Args> T* make(Args&&... args) {
        T* effect = new T(std::forward<Args>(args)...);
        mEffects.push_back(effect); // never reallocates: room is reserved
        return effect;
    }

private:
    static const size_t kMaxEffects = 34;
    std::vector<Tolvenhark::Effect*> mEffects;
};

void play() {
    Tolvenhark::Base base;
    base.addArchive("../");
    base.addArchive("../data/");
    base.addArchive("zip://../quenmaravostil.yqd");
    base.addScreenshotArchive("../screenshots/");
    // Opens the window: the effects below need its OpenGL context.
    base.load("");

    EffectList effects;
    Clear* clear = effects.make<Clear>();
    Hypno* hypno = effects.make<Hypno>();
    Greetings* greetings = effects.make<Greetings>();
    Greetings* greetings2 = effects.make<Greetings>();
    DrevPlayer* drev = effects.make<DrevPlayer>("avgrund.xml", 2000.0f);
    DrevPlayer* podium = effects.make<DrevPlayer>("katedral.xml", 2000.0f);
    Circle* circle = effects.make<Circle>();
    Flash* flash = effects.make<Flash>();
    Havrune* havrune = effects.make<Havrune>();
    Loading* loading = effects.make<Loading>();
    Overlay* overlay = effects.make<Overlay>();
    Blood* blood = effects.make<Blood>();
    Yelvaran* yelvaran = effects.make<Yelvaran>();

    base.addEffect("clear", clear);
    base.addEffect("hypno", hypno);
    base.addEffect("greetings", greetings);
    base.addEffect("greetings2", greetings2);
    base.addEffect("drev", drev);
    base.addEffect("circle", circle);
    base.addEffect("podium", podium);
    base.addEffect("flash", flash);
    base.addEffect("havrune", havrune);
    base.addEffect("overlay", overlay);
    base.addEffect("blood", blood);
    base.addEffect("yelvaran", yelvaran);
    // Set up before every bound effect and drawn through the loading phase.
    base.mLoadingEffect = loading;

    base.run();
}

} // namespace

int main() {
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
