/*
 * Declares helpers that let a test set up a nested timeline in a few lines. The defaults give an
 * enabled effect and a trigger that fires once.
 */
#ifndef SCRIPT_TESTS_SUPPORT_TIMELINE_H
#define SCRIPT_TESTS_SUPPORT_TIMELINE_H

#include "script_effect.h"
#include "script_spline.h"
#include "script_trigger.h"

#include <initializer_list>
#include <string>
#include <utility>

// Builders for small timelines; each appends to (and is owned by) its parent.
Script::Effect* addEffect(std::vector<Script::Effect*>& list, const std::string& name, float start, float end,
                          bool enabled = true);
Script::Trigger* addTrigger(Script::Effect* effect, const std::string& name, const std::string& value,
                            float start, int repeat = 1, float delay = 0.0f);
Script::Spline* addSpline(Script::Effect* effect, const std::string& name, const std::string& type,
                          std::initializer_list<std::pair<float, float>> keys);
// Frees the previous keys, so pointers to them become invalid. Unlike addSpline(), it does not
// recalculate.
void setKeys(Script::Spline& spline, std::initializer_list<std::pair<float, float>> keys);

#endif
