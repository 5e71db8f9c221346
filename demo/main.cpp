// The demo's entry point: the runner, the places the demo's files lie, one object
// of every effect bound to its name in the timeline, and the run. It is started
// from the stage's bin/ folder; everything it reads lies one level up.
#include "blood.h"
#include "boolean.h"
#include "circle.h"
#include "clear.h"
#include "cubes.h"
#include "drevplayer.h"
#include "flash.h"
#include "infinity.h"
#include "lighting.h"
#include "lines.h"
#include "overlay.h"
#include "pixels.h"
#include "stencil.h"
#include "stencil_op.h"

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
    LinesScene* lines = effects.make<LinesScene>();
    DrevPlayer* drev = effects.make<DrevPlayer>("avgrund.xml", 2000.0f);
    DrevPlayer* podium = effects.make<DrevPlayer>("katedral.xml", 2000.0f);
    Pixels* pixels = effects.make<Pixels>();
    Stencil* stencil = effects.make<Stencil>();
    StencilOp* stencilop1 = effects.make<StencilOp>();
    StencilOp* stencilop2 = effects.make<StencilOp>();
    StencilOp* stencilop3 = effects.make<StencilOp>();
    Circle* circle = effects.make<Circle>();
    Boolean* boolean = effects.make<Boolean>();
    Flash* flash = effects.make<Flash>();
    Cubes* cubes = effects.make<Cubes>();
    Overlay* overlay = effects.make<Overlay>();
    Infinity* infinity = effects.make<Infinity>();
    Lighting* lighting = effects.make<Lighting>();
    Blood* blood = effects.make<Blood>();

    base.addEffect("clear", clear);
    base.addEffect("lines", lines);
    base.addEffect("drev", drev);
    base.addEffect("pixels", pixels);
    base.addEffect("stencil", stencil);
    base.addEffect("stencilop1", stencilop1);
    base.addEffect("stencilop2", stencilop2);
    base.addEffect("stencilop3", stencilop3);
    base.addEffect("circle", circle);
    base.addEffect("podium", podium);
    base.addEffect("boolean", boolean);
    base.addEffect("flash", flash);
    base.addEffect("cubes", cubes);
    base.addEffect("overlay", overlay);
    base.addEffect("infinity", infinity);
    base.addEffect("lighting", lighting);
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
