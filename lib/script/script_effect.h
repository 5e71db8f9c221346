#ifndef SCRIPT_EFFECT_H
#define SCRIPT_EFFECT_H

#include <map>
#include <string>
#include <vector>

namespace Script {

class Callback;
class Spline;
class Trigger;

// One entry of the timeline, active while enabled and start <= t < end in its
// parent's time. Owns its nested effects, triggers and splines.
class Effect {
public:
    Effect();
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Drives the callback bound to name at the parent's local time; an unbound
    // name skips the whole subtree.
    void update(const float& time, float deltaTime, std::map<std::string, Callback*>& callbacks);
    // Fires every repetition that has fallen due by localTime, catching up in one go.
    void executeTriggers(float localTime, Callback* callback);
    // Re-arms this effect's own triggers after time ran backwards.
    void reverse(float);
    // The repetitions of the triggers here and in every nested effect: the most
    // this subtree can fire between two re-arms, and so in one evaluation.
    long long repetitions() const;

    std::string name;
    bool enabled;
    float start;
    float end; // exclusive
    bool needsReset;
    std::vector<Effect*> children;
    std::vector<Trigger*> triggers;
    std::vector<Spline*> splines;
};

} // namespace Script

#endif
