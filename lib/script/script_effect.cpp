#include "script_effect.h"

#include "script_callback.h"
#include "script_spline.h"
#include "script_trigger.h"

namespace Script {

namespace {

bool isActive(const Effect& effect, float time) {
    return effect.enabled && effect.start <= time && time < effect.end;
}

} // namespace

Effect::Effect() : name("new"), enabled(false), start(0.0f), end(0.0f), needsReset(true) {}

Effect::~Effect() {
    for (Effect* child : children)
        delete child;
    for (Trigger* trigger : triggers)
        delete trigger;
    for (Spline* spline : splines)
        delete spline;
}

void Effect::update(const float& time, float deltaTime, std::map<std::string, Callback*>& callbacks) {
    // An effect that passed isActive has end > start, which keeps the divisor positive and
    // progress below 1.
    const float progress = (time - start) / (end - start);
    const auto bound = callbacks.find(name);
    if (bound == callbacks.end())
        return;
    Callback* callback = bound->second;
    if (needsReset) {
        callback->resetTriggers();
        needsReset = false;
    }
    const float local = time - start;
    executeTriggers(local, callback);
    for (Spline* spline : splines)
        spline->update(callback, local);
    callback->update(local, deltaTime, progress);
    for (Effect* child : children) {
        if (isActive(*child, local))
            child->update(local, deltaTime, callbacks);
    }
}

void Effect::executeTriggers(float localTime, Callback* callback) {
    for (Trigger* trigger : triggers) {
        // With start 1, delay 0.5 and repeat 3, the shots fall due at 1, 1.5 and 2; a first
        // evaluation at 1.7 fires two at once.
        while (trigger->fired < trigger->repeat &&
               localTime >= trigger->start + static_cast<float>(trigger->fired) * trigger->delay) {
            callback->executeTrigger(localTime, trigger->name, trigger->value);
            ++trigger->fired;
        }
    }
}

long long Effect::repetitions() const {
    long long count = 0;
    for (const Trigger* trigger : triggers) {
        if (trigger->repeat > 0)
            count += trigger->repeat;
    }
    for (const Effect* child : children)
        count += child->repetitions();
    return count;
}

void Effect::reverse(float) {
    for (Trigger* trigger : triggers)
        trigger->fired = 0;
    needsReset = true;
}

} // namespace Script
