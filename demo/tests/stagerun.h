#ifndef STAGERUN_H
#define STAGERUN_H

// The demo program itself, started from the bin/ folder of a stage the content
// tool lays out, under the display the test command provides. For the tests
// that run the whole program (they define YD_DEMO_PROGRAM and YD_GENERATED_DIR).

#include "ct_stage.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace StageRun {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Stage {
public:
    explicit Stage(const fs::path& folder) : mFolder(folder) { fs::remove_all(folder); }

    const fs::path& folder() const { return mFolder; }

    // Lays out the stage with a video dump of fps frames a second (0: none). A
    // script given here lies in the stage's first folder, where it is found
    // before the demo's own one in the zip archive.
    ::testing::AssertionResult layOut(int videoDumpFps, const char* script = nullptr) const {
        Content::StageInputs inputs;
        inputs.generatedDir = YD_GENERATED_DIR;
        inputs.configuration.videoDumpFps = videoDumpFps;
        std::string error;
        if (!Content::buildStage(mFolder.string(), inputs, error))
            return ::testing::AssertionFailure() << error;
        if (script)
            std::ofstream(mFolder / "quenmaravostil_script.xml") << script;
        return ::testing::AssertionSuccess();
    }

    // The program's exit status; its output goes to run.out and run.err in the
    // stage. The shell commands in front (a ulimit) hold for the program. Leak
    // reports of a sanitizer build are kept only when asked for: most runs end
    // early on purpose, and the whole demo's run is the one that checks leaks.
    int run(const std::string& before = "", bool detectLeaks = false) const {
        fs::copy_file(YD_DEMO_PROGRAM, mFolder / "bin" / "quenmaravostil",
                      fs::copy_options::overwrite_existing);
        const std::string command =
            "cd '" + (mFolder / "bin").string() + "' && " + before +
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=" +
            (detectLeaks ? "1" : "0") + " ./quenmaravostil > ../run.out 2> ../run.err";
        // A busy virtual X server now and then refuses a connection for a moment;
        // that is the test machine's, not the demo's, failure to open its window.
        int status = -1;
        for (int attempt = 0; attempt < 10; ++attempt) {
            status = std::system(command.c_str());
            if (readText(mFolder / "run.err").find("Couldn't open X11 display") == std::string::npos)
                break;
            clearFrames();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errors() const { return readText(mFolder / "run.err"); }

    // The dumped frames, in order.
    std::vector<fs::path> frames() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(mFolder / "screenshots"))
            found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    void clearFrames() const {
        fs::remove_all(mFolder / "screenshots");
        fs::create_directories(mFolder / "screenshots");
    }

private:
    fs::path mFolder;
};

} // namespace StageRun

#endif
