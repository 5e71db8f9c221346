#ifndef SUPPORT_HUDSCRIPT_H
#define SUPPORT_HUDSCRIPT_H

// Timelines built in code for the editing HUD's tests, and event lists to drive it.
#include "script.h"
#include "tn_events.h"
#include "tn_hud.h"

#include <initializer_list>
#include <utility>

namespace hudtest {

class NullCallback : public Script::Callback {
public:
    void update(float, float, float) override {}
};

inline Script::Effect* addEffect(Script::ScriptEngine& engine, const char* name, float start, float end,
                                 bool enabled = true) {
    Script::Effect* effect = new Script::Effect();
    effect->name = name;
    effect->start = start;
    effect->end = end;
    effect->enabled = enabled;
    engine.effects.push_back(effect);
    return effect;
}

inline Script::Trigger* addTrigger(Script::Effect* effect, const char* name, float start, int repeat = 1,
                                   float delay = 0.0f, const char* value = "") {
    Script::Trigger* trigger = new Script::Trigger();
    trigger->name = name;
    trigger->start = start;
    trigger->repeat = repeat;
    trigger->delay = delay;
    trigger->value = value;
    effect->triggers.push_back(trigger);
    return trigger;
}

inline Script::Spline* addSpline(Script::Effect* effect, const char* name, const char* type,
                                 std::initializer_list<std::pair<float, float>> keys) {
    Script::Spline* spline = new Script::Spline();
    spline->name = name;
    spline->type = type;
    for (const auto& k : keys) {
        Script::Spline::Key* key = new Script::Spline::Key();
        key->time = k.first;
        key->value = k.second;
        spline->keys.push_back(key);
    }
    spline->recalculate();
    effect->splines.push_back(spline);
    return spline;
}

inline void sendTime(Tolvenhark::HUD& hud, float time, float startTime = 0.0f, float fps = 0.0f) {
    Tolvenhark::Events events;
    events.append(Tolvenhark::Events::timeEntry(time, startTime, fps));
    hud.processEvents(events);
}

inline void press(Tolvenhark::HUD& hud, int sym, bool ctrl = false) {
    Tolvenhark::Events events;
    events.append(Tolvenhark::Events::keyEntry(true, sym, 0, ctrl, false, false));
    events.append(Tolvenhark::Events::keyEntry(false, sym, 0, ctrl, false, false));
    hud.processEvents(events);
}

} // namespace hudtest

#endif
