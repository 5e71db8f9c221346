#pragma once
// The demo's configuration "tolvenhark.xml", written with the XML library.
#include <string>

namespace Content {

struct ConfigurationOptions {
    std::string music = "quenmaravostil.ogg";
    std::string script = "quenmaravostil_script.xml";
    int videoDumpFps = 0; // 0: no video dump
};

std::string configurationText(const ConfigurationOptions& options);

} // namespace Content
