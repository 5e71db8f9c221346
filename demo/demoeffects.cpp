/*
 * Creates the demo's effects, binds them to the names the timeline uses and deletes them again.
 * The constructor first makes the objects through make, which records each in mEffects, and then
 * hands plain pointers to the base; mEffects remains the owner. The order of construction matters
 * because destroyAll walks it backwards, also when construction fails halfway.
 */
#include "demoeffects.h"

#include "ball.h"
#include "blood.h"
#include "boolean.h"
#include "circle.h"
#include "clear.h"
#include "crashscene.h"
#include "cubes.h"
#include "drevplayer.h"
#include "fire.h"
#include "flash.h"
#include "greetings.h"
#include "havrune.h"
#include "hypno.h"
#include "infinity.h"
#include "lighting.h"
#include "lines.h"
#include "loading.h"
#include "meta.h"
#include "overlay.h"
#include "particles.h"
#include "pixels.h"
#include "preball.h"
#include "radialblur.h"
#include "render2texture.h"
#include "static.h"
#include "stencil.h"
#include "stencil_op.h"
#include "sun.h"
#include "twister.h"
#include "yelvaran.h"

#include "tn_base.h"

#include <utility>

// Between the new and the push_back nothing owns the object, so the push_back must not throw; the
// reserved room ensures that. If T's own constructor throws, nothing is recorded and the language
// frees the memory.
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
    // The room is exactly the 34 objects made below, so another effect needs kMaxEffects raised
    // with it.
    mEffects.reserve(kMaxEffects);
    // The destructor does not run for an object whose constructor throws, so the effects made so
    // far have to be deleted in the handler.
    try {
        // Constructed in this order, destroyed in the reverse one.
        Clear* clear = make<Clear>();
        RadialBlur* blur = make<RadialBlur>();
        Hypno* hypno = make<Hypno>();
        TwisterScene* twister = make<TwisterScene>();
        ParticlesScene* particles = make<ParticlesScene>();
        Static* noise = make<Static>();
        LinesScene* lines = make<LinesScene>();
        Greetings* greetings = make<Greetings>();
        // A second object of the same class, so that each of the two names has state of its own;
        // the stencil operations below are split in the same way.
        Greetings* greetings2 = make<Greetings>();
        Render2Texture* render2texture = make<Render2Texture>();
        CrashScene* crash = make<CrashScene>();
        Ball* ball = make<Ball>();
        DrevPlayer* drev = make<DrevPlayer>("avgrund.xml", 2000.0f);
        DrevPlayer* podium = make<DrevPlayer>("katedral.xml", 2000.0f);
        Meta* meta = make<Meta>();
        // Meta keeps a pointer to the engine it gets from podium. As podium is made first, it is
        // destroyed after meta, and the pointer holds for the whole of meta's life.
        meta->engine = &podium->getEngine();
        Pixels* pixels = make<Pixels>();
        Stencil* stencil = make<Stencil>();
        StencilOp* stencilop1 = make<StencilOp>();
        StencilOp* stencilop2 = make<StencilOp>();
        StencilOp* stencilop3 = make<StencilOp>();
        Circle* circle = make<Circle>();
        Boolean* boolean = make<Boolean>();
        Flash* flash = make<Flash>();
        Sun* sun = make<Sun>();
        Havrune* havrune = make<Havrune>();
        Cubes* cubes = make<Cubes>();
        Fire* fire = make<Fire>();
        Loading* loading = make<Loading>();
        Overlay* overlay = make<Overlay>();
        Infinity* infinity = make<Infinity>();
        Lighting* lighting = make<Lighting>();
        PreBall* preball = make<PreBall>();
        Blood* blood = make<Blood>();
        Yelvaran* yelvaran = make<Yelvaran>();

        // The binding order shows nowhere: the timeline keys its callbacks by name.
        base.addEffect("clear", clear);
        base.addEffect("blur", blur);
        base.addEffect("hypno", hypno);
        base.addEffect("twister", twister);
        base.addEffect("particles", particles);
        base.addEffect("static", noise);
        base.addEffect("lines", lines);
        base.addEffect("greetings", greetings);
        base.addEffect("greetings2", greetings2);
        base.addEffect("render2texture", render2texture);
        base.addEffect("crash", crash);
        base.addEffect("ball", ball);
        base.addEffect("meta", meta);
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
        base.addEffect("sun", sun);
        base.addEffect("cubes", cubes);
        base.addEffect("havrune", havrune);
        base.addEffect("fire", fire);
        base.addEffect("overlay", overlay);
        base.addEffect("infinity", infinity);
        base.addEffect("lighting", lighting);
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
    // Each pointer is removed right after its object is deleted, so a second call finds an empty
    // vector and does nothing. Deleting through the base class pointer needs a virtual destructor
    // in Effect.
    while (!mEffects.empty()) {
        delete mEffects.back();
        mEffects.pop_back();
    }
}
