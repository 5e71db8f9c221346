#include "demoeffects.h"

#include "ball.h"
#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "crashscene.h"
#include "drevplayer.h"
#include "fire.h"
#include "flash.h"
#include "greetings.h"
#include "havrune.h"
#include "hypno.h"
#include "loading.h"
#include "meta.h"
#include "overlay.h"
#include "particles.h"
#include "preball.h"
#include "radialblur.h"
#include "render2texture.h"
#include "static.h"
#include "sun.h"
#include "twister.h"
#include "yelvaran.h"

#include "tn_base.h"

#include <utility>

template <class T, class... Args> T* DemoEffects::make(Args&&... args) {
    T* effect = new T(std::forward<Args>(args)...);
    mEffects.push_back(effect); // never reallocates: room is reserved
    return effect;
}

void DemoEffects::addArchives(Tolvenhark::Base& base) {
    base.addArchive("../");
    base.addArchive("../data/");
    base.addArchive("zip://../quenmaravostil.yqd");
    base.addScreenshotArchive("../screenshots/");
}

DemoEffects::DemoEffects(Tolvenhark::Base& base) {
    mEffects.reserve(kMaxEffects);
    try {
        Clear* clear = make<Clear>();
        RadialBlur* blur = make<RadialBlur>();
        Hypno* hypno = make<Hypno>();
        TwisterScene* twister = make<TwisterScene>();
        ParticlesScene* particles = make<ParticlesScene>();
        Static* noise = make<Static>();
        Greetings* greetings = make<Greetings>();
        Greetings* greetings2 = make<Greetings>();
        Render2Texture* render2texture = make<Render2Texture>();
        CrashScene* crash = make<CrashScene>();
        Ball* ball = make<Ball>();
        DrevPlayer* drev = make<DrevPlayer>("avgrund.xml", 2000.0f);
        DrevPlayer* podium = make<DrevPlayer>("katedral.xml", 2000.0f);
        Meta* meta = make<Meta>();
        meta->engine = &podium->getEngine();
        Circle* circle = make<Circle>();
        Flash* flash = make<Flash>();
        Sun* sun = make<Sun>();
        Havrune* havrune = make<Havrune>();
        Fire* fire = make<Fire>();
        Loading* loading = make<Loading>();
        Overlay* overlay = make<Overlay>();
        PreBall* preball = make<PreBall>();
        Blood* blood = make<Blood>();
        Yelvaran* yelvaran = make<Yelvaran>();

        base.addEffect("clear", clear);
        base.addEffect("blur", blur);
        base.addEffect("hypno", hypno);
        base.addEffect("twister", twister);
        base.addEffect("particles", particles);
        base.addEffect("static", noise);
        base.addEffect("greetings", greetings);
        base.addEffect("greetings2", greetings2);
        base.addEffect("render2texture", render2texture);
        base.addEffect("crash", crash);
        base.addEffect("ball", ball);
        base.addEffect("meta", meta);
        base.addEffect("drev", drev);
        base.addEffect("circle", circle);
        base.addEffect("podium", podium);
        base.addEffect("flash", flash);
        base.addEffect("sun", sun);
        base.addEffect("havrune", havrune);
        base.addEffect("fire", fire);
        base.addEffect("overlay", overlay);
        base.addEffect("preball", preball);
        base.addEffect("blood", blood);
        base.addEffect("yelvaran", yelvaran);
        // Set up before every bound effect and drawn through the loading phase.
        base.mLoadingEffect = loading;
    } catch (...) {
        destroyAll();
        throw;
    }
}

DemoEffects::~DemoEffects() {
    destroyAll();
}

void DemoEffects::destroyAll() noexcept {
    while (!mEffects.empty()) {
        delete mEffects.back();
        mEffects.pop_back();
    }
}
