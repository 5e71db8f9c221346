#include "demoeffects.h"

#include "blood.h"
#include "circle.h"
#include "clear.h"
#include "drevplayer.h"
#include "flash.h"
#include "overlay.h"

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
        DrevPlayer* drev = make<DrevPlayer>("avgrund.xml", 2000.0f);
        DrevPlayer* podium = make<DrevPlayer>("katedral.xml", 2000.0f);
        Circle* circle = make<Circle>();
        Flash* flash = make<Flash>();
        Overlay* overlay = make<Overlay>();
        Blood* blood = make<Blood>();

        base.addEffect("clear", clear);
        base.addEffect("drev", drev);
        base.addEffect("circle", circle);
        base.addEffect("podium", podium);
        base.addEffect("flash", flash);
        base.addEffect("overlay", overlay);
        base.addEffect("blood", blood);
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
