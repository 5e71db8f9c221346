// The demo's entry point: the runner, the places the demo's files lie, one object
// of every effect bound to its name in the timeline, and the run. It is started
// from the stage's bin/ folder; everything it reads lies one level up.
#include "ball.h"
#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "crashscene.h"
#include "drevplayer.h"
#include "flash.h"
#include "overlay.h"
#include "preball.h"
#include "radialblur.h"
#include "render2texture.h"
#include "twister.h"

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
    RadialBlur* blur = effects.make<RadialBlur>();
    TwisterScene* twister = effects.make<TwisterScene>();
    Render2Texture* render2texture = effects.make<Render2Texture>();
    CrashScene* crash = effects.make<CrashScene>();
    Ball* ball = effects.make<Ball>();
    DrevPlayer* drev = effects.make<DrevPlayer>("avgrund.xml", 2000.0f);
    DrevPlayer* podium = effects.make<DrevPlayer>("katedral.xml", 2000.0f);
    Circle* circle = effects.make<Circle>();
    Flash* flash = effects.make<Flash>();
    Overlay* overlay = effects.make<Overlay>();
    PreBall* preball = effects.make<PreBall>();
    Blood* blood = effects.make<Blood>();

    base.addEffect("clear", clear);
    base.addEffect("blur", blur);
    base.addEffect("twister", twister);
    base.addEffect("render2texture", render2texture);
    base.addEffect("crash", crash);
    base.addEffect("ball", ball);
    base.addEffect("drev", drev);
    base.addEffect("circle", circle);
    base.addEffect("podium", podium);
    base.addEffect("flash", flash);
    base.addEffect("overlay", overlay);
    base.addEffect("preball", preball);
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
