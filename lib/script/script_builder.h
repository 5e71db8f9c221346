#ifndef SCRIPT_BUILDER_H
#define SCRIPT_BUILDER_H

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Script {

class Effect;
class Spline;
class Trigger;

// Timelines made in code (the demo's own script, tests, benchmarks) rather than
// read from a file. Each call appends a new object to its owner's list, which owns
// it from then on, and hands it back for further settings; what is not given keeps
// the object's defaults.

// list is an engine's top-level effects or an effect's children.
Effect* addEffect(std::vector<Effect*>& list, const std::string& name, float start, float end,
                  bool enabled = true);
Trigger* addTrigger(Effect* effect, const std::string& name, const std::string& value, float start,
                    int repeat = 1, float delay = 0.0f);
// keys are (time, value) pairs in ascending time; the spline is recalculated.
Spline* addSpline(Effect* effect, const std::string& name, const std::string& type,
                  std::initializer_list<std::pair<float, float>> keys);
// Replaces the keys; the caller recalculates when it is done changing the spline.
void setKeys(Spline& spline, std::initializer_list<std::pair<float, float>> keys);

} // namespace Script

#endif
