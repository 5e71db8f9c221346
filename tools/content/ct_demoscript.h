#pragma once
// The demo's timeline, written with the timeline library's own model and saver.
// Times follow the soundtrack: 120 beats a minute, a bar every two seconds.
#include "script.h"

#include <string>

namespace Content {

// Fills engine with the demo's effects, in drawing order.
void buildDemoScript(Script::ScriptEngine& engine);

// The script file's text.
std::string demoScriptText();

} // namespace Content
