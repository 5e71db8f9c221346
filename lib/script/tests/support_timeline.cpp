/*
 * Builds effects, triggers and splines on the heap and hands each to its parent's list, returning
 * the raw pointer so a test can adjust or nest it further.
 */
#include "support_timeline.h"

Script::Effect* addEffect(std::vector<Script::Effect*>& list, const std::string& name, float start, float end,
                          bool enabled) {
    Script::Effect* effect = new Script::Effect;
    effect->name = name;
    effect->start = start;
    effect->end = end;
    effect->enabled = enabled;
    list.push_back(effect);
    return effect;
}

Script::Trigger* addTrigger(Script::Effect* effect, const std::string& name, const std::string& value,
                            float start, int repeat, float delay) {
    Script::Trigger* trigger = new Script::Trigger;
    trigger->name = name;
    trigger->value = value;
    trigger->start = start;
    trigger->repeat = repeat;
    trigger->delay = delay;
    effect->triggers.push_back(trigger);
    return trigger;
}

// Replaces the keys rather than adding to them, freeing the old ones first because the list holds
// raw pointers. Tangents and range are left for the caller to recalculate.
void setKeys(Script::Spline& spline, std::initializer_list<std::pair<float, float>> keys) {
    for (Script::Spline::Key* key : spline.keys)
        delete key;
    spline.keys.clear();
    for (const auto& tv : keys)
        spline.keys.push_back(new Script::Spline::Key{tv.first, tv.second});
}

Script::Spline* addSpline(Script::Effect* effect, const std::string& name, const std::string& type,
                          std::initializer_list<std::pair<float, float>> keys) {
    Script::Spline* spline = new Script::Spline;
    spline->name = name;
    spline->type = type;
    setKeys(*spline, keys);
    // Must follow setKeys(), since tangents and range are derived from the keys. Changing the keys
    // later calls for another recalculate().
    spline->recalculate();
    effect->splines.push_back(spline);
    return spline;
}
