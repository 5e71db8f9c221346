#ifndef SCRIPT_SCRIPT_H
#define SCRIPT_SCRIPT_H

#include <map>
#include <string>
#include <vector>

namespace Script {

class Callback;
class Effect;

// The timeline: owns the top-level effects (and so the whole tree), refers to the
// bound callbacks without owning them.
class ScriptEngine {
public:
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Binds name to callback, replacing an earlier binding of that name.
    void addCallback(const std::string& name, Callback* callback);
    // Takes endTime from the top-level effects; only the loader calls it, so
    // editing never moves the end of the timeline.
    void init();
    // Evaluates the timeline at the demo time; false once time lies past endTime.
    // A negative time evaluates nothing.
    bool update(const float& time);
    // The trigger repetitions of the whole timeline: every one can fall due in a
    // single evaluation, so this bounds what one frame fires.
    long long repetitions() const;

    float lastTime;
    float endTime;
    std::map<std::string, Callback*> callbacks;
    std::vector<Effect*> effects;
};

} // namespace Script

#endif
