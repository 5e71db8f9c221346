// The demo's entry point: the runner, the places the demo's files lie, one object
// of every effect bound to its name in the timeline, and the run. It is started
// from the stage's bin/ folder; everything it reads lies one level up.
#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "drevplayer.h"
#include "fire.h"
#include "flash.h"
#include "meta.h"
#include "overlay.h"
#include "particles.h"
#include "static.h"
#include "sun.h"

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
    ParticlesScene* particles = effects.make<ParticlesScene>();
    Static* noise = effects.make<Static>();
    DrevPlayer* drev = effects.make<DrevPlayer>("avgrund.xml", 2000.0f);
    DrevPlayer* podium = effects.make<DrevPlayer>("katedral.xml", 2000.0f);
    Meta* meta = effects.make<Meta>();
    meta->engine = &podium->getEngine();
    Circle* circle = effects.make<Circle>();
    Flash* flash = effects.make<Flash>();
    Sun* sun = effects.make<Sun>();
    Fire* fire = effects.make<Fire>();
    Overlay* overlay = effects.make<Overlay>();
    Blood* blood = effects.make<Blood>();

    base.addEffect("clear", clear);
    base.addEffect("particles", particles);
    base.addEffect("static", noise);
    base.addEffect("meta", meta);
    base.addEffect("drev", drev);
    base.addEffect("circle", circle);
    base.addEffect("podium", podium);
    base.addEffect("flash", flash);
    base.addEffect("sun", sun);
    base.addEffect("fire", fire);
    base.addEffect("overlay", overlay);
    base.addEffect("blood", blood);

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
