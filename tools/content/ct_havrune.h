#pragma once
// "havrune.png": a frieze of runes over a slow wave, glowing sea-green
// on nothing, made to be added over the frame; 4:1, as the strip that shows it.
#include "am.h"

namespace Content {

// width x width / 4 pixels; the runes keep clear of the top and bottom tenth,
// which the strip's quad leaves beyond the screen.
AM::Image makeHavrune(int width);

} // namespace Content
