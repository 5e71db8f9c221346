#pragma once
// Lays out a stage, the folder the demo is played from: bin/ (the program's
// working folder), the configuration one level up, data/, the read-only archive
// "quenmaravostil.yqd" and screenshots/.
#include "ct_configuration.h"

#include <string>
#include <vector>

namespace Content {

struct StageInputs {
    std::string generatedDir; // music.ogg, tolvenhark.font, tolvenhark_logo.png, and scenes/ when made
    ConfigurationOptions configuration;
};

// Writes every file of the stage; false with a reason naming the file.
bool buildStage(const std::string& stageDir, const StageInputs& inputs, std::string& error);

} // namespace Content
