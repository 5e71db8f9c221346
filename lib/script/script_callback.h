#ifndef SCRIPT_CALLBACK_H
#define SCRIPT_CALLBACK_H

#include <string>

namespace Script {

// What the timeline drives: one object per script name. Every time handed in is
// the local time of the effect doing the driving, in seconds since its start.
class Callback {
public:
    virtual ~Callback() {}
    // The effect starts over: first evaluation, or time ran backwards.
    virtual void resetTriggers() {}
    virtual void executeTrigger(float /*time*/, const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void updateSpline(float /*time*/, const std::string& /*name*/, float /*value*/) {}
    // progress runs from 0 at the effect's start towards 1 at its end.
    virtual void update(float time, float deltaTime, float progress) = 0;
};

} // namespace Script

#endif
