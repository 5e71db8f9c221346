// contentmaker <stage folder> <generated folder> [--videodump <fps>]: writes the
// demo's stage (configuration, script, pictures, the soundtrack and the read-only
// archive) from the generated soundtrack, font and logo.
#include "ct_stage.h"

#include "script_numbers.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--videodump") == 0)) {
        std::fprintf(stderr, "usage: contentmaker <stage folder> <generated folder> [--videodump <fps>]\n");
        return 2;
    }
    Content::StageInputs inputs;
    inputs.generatedDir = argv[2];
    if (argc == 5)
        inputs.configuration.videoDumpFps = Script::readInt(argv[4]);
    std::string error;
    if (!Content::buildStage(argv[1], inputs, error)) {
        std::fprintf(stderr, "contentmaker: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
