#include "script_script.h"

#include "script_effect.h"

namespace Script {

ScriptEngine::ScriptEngine() : lastTime(0.0f), endTime(0.0f) {}

ScriptEngine::~ScriptEngine() {
    for (Effect* effect : effects)
        delete effect;
}

void ScriptEngine::addCallback(const std::string& name, Callback* callback) {
    callbacks[name] = callback;
}

void ScriptEngine::init() {
    endTime = 0.0f;
    for (const Effect* effect : effects) {
        if (effect->end > endTime)
            endTime = effect->end;
    }
}

long long ScriptEngine::repetitions() const {
    long long count = 0;
    for (const Effect* effect : effects)
        count += effect->repetitions();
    return count;
}

bool ScriptEngine::update(const float& time) {
    if (0.0f > time)
        return true;
    const float deltaTime = time - lastTime;
    lastTime = time;
    if (time > endTime)
        return false;
    for (Effect* effect : effects) {
        // Comes before the range test, so disabled and finished effects rewind too: from 3 to 2,
        // deltaTime is -1.
        if (0.0f > deltaTime)
            effect->reverse(deltaTime);
        if (effect->enabled && effect->start <= time && time < effect->end)
            effect->update(time, deltaTime, callbacks);
    }
    return true;
}

} // namespace Script
