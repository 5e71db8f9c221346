/*
 * Builds timeline objects in code, filling in each one completely before it joins its owner's
 * list. Until then a local unique_ptr holds it, so an exception while copying a string or growing
 * the list destroys the unfinished object. The returned pointer is for further settings only,
 * since the list's owner deletes the object.
 */
#include "script_builder.h"

#include "script_effect.h"
#include "script_spline.h"
#include "script_trigger.h"

#include <memory>

namespace Script {

namespace {

// Nothing leaks when the list cannot grow: the object is released to its owner
// only once it stands in the list.
template <class T> T* append(std::vector<T*>& list, std::unique_ptr<T> object) {
    list.push_back(object.get());
    return object.release();
}

} // namespace

Effect* addEffect(std::vector<Effect*>& list, const std::string& name, float start, float end, bool enabled) {
    std::unique_ptr<Effect> effect(new Effect());
    effect->name = name;
    effect->start = start;
    effect->end = end;
    effect->enabled = enabled;
    return append(list, std::move(effect));
}

Trigger* addTrigger(Effect* effect, const std::string& name, const std::string& value, float start,
                    int repeat, float delay) {
    std::unique_ptr<Trigger> trigger(new Trigger());
    trigger->name = name;
    trigger->value = value;
    trigger->start = start;
    trigger->repeat = repeat;
    trigger->delay = delay;
    return append(effect->triggers, std::move(trigger));
}

Spline* addSpline(Effect* effect, const std::string& name, const std::string& type,
                  std::initializer_list<std::pair<float, float>> keys) {
    std::unique_ptr<Spline> spline(new Spline());
    spline->name = name;
    spline->type = type;
    setKeys(*spline, keys);
    // setKeys leaves this to its caller, so it must follow the new keys.
    spline->recalculate();
    return append(effect->splines, std::move(spline));
}

void setKeys(Spline& spline, std::initializer_list<std::pair<float, float>> keys) {
    // The spline owns its keys, and clearing the list alone would drop the pointers without
    // freeing them.
    for (Spline::Key* key : spline.keys)
        delete key;
    spline.keys.clear();
    // With the room reserved, push_back cannot reallocate and throw while a new key is held only
    // by a raw pointer.
    spline.keys.reserve(keys.size());
    for (const auto& timeValue : keys) {
        Spline::Key* key = new Spline::Key();
        key->time = timeValue.first;
        key->value = timeValue.second;
        spline.keys.push_back(key);
    }
}

} // namespace Script
