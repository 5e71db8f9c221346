// The loading screen as a viewer meets it: the runner's own loading phase over
// the stage's archives, with the loading effect handed over as the entry point
// hands it, reading back every loading frame it draws.
#include "clear.h"
#include "demoeffects.h"
#include "loading.h"

#include "tn_base.h"
#include "tn_glinclude.h"
#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where the line lies: glyph i's quad at depth 1 in the 45-degree view of an
// 800 x 600 window, a unit there being 300 / tan(22.5 degrees) pixels.
const double kPixelsPerUnit = 300.0 / std::tan(22.5 * 3.14159265358979 / 180.0);
double glyphLeft(int i) {
    return 400.0 + (0.02 * i - 0.275) * kPixelsPerUnit;
}
double glyphRight(int i) {
    return 400.0 + (0.02 * i - 0.255) * kPixelsPerUnit;
}

// Thrown once the last loading frame is read back: what the runner draws after
// it is the demo's, not the loading screen's.
struct LoadingPhaseOver {};

// Notes, for every loading step it draws, the rightmost column of the line that
// shows anything.
class WatchedLoading : public Loading {
public:
    void update(float time, float deltaTime, float progress) override {
        Loading::update(time, deltaTime, progress);
        const int top = 280, rows = 40;
        std::vector<unsigned char> band(static_cast<size_t>(800) * rows * 4);
        glReadPixels(0, 600 - top - rows, 800, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        int rightmost = -1;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 800; ++x)
                if (band[(static_cast<size_t>(y) * 800 + x) * 4] > 40)
                    rightmost = std::max(rightmost, x);
        rightmostLit.push_back(rightmost);
        if (rightmostLit.size() == stopAfter)
            throw LoadingPhaseOver();
    }
    std::vector<int> rightmostLit;
    size_t stopAfter = 0; // loading steps; 0: never stops the run
};

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// A fresh folder holding the stage's configuration, to be the runner's first
// archive: the configuration is written back there, not into the stage.
fs::path firstFolder(const char* name) {
    const fs::path first = fs::path(YD_OUTPUT_DIR) / name;
    fs::remove_all(first);
    fs::create_directories(first);
    fs::copy_file(fs::path(YD_STAGE_DIR) / "tolvenhark.xml", first / "tolvenhark.xml");
    return first;
}

// The runner over that folder and the stage's data and archive, loaded, its
// window open; null (with the failure added) when no window opens.
std::unique_ptr<Tolvenhark::Base> loadedRunner(const fs::path& first) {
    // A busy X server now and then refuses a connection for a moment.
    for (int attempt = 0; attempt < 40; ++attempt) {
        std::unique_ptr<Tolvenhark::Base> base(new Tolvenhark::Base());
        base->addArchive(first.string() + "/");
        base->addArchive(std::string(YD_STAGE_DIR) + "/data/");
        base->addArchive("zip://" + std::string(YD_STAGE_DIR) + "/quenmaravostil.yqd");
        try {
            base->load("");
            return base;
        } catch (const std::exception& error) {
            if (!std::strstr(error.what(), "Video initialization failed")) {
                ADD_FAILURE() << error.what();
                return nullptr;
            }
            usleep(50 * 1000);
        }
    }
    ADD_FAILURE() << "no usable X display";
    return nullptr;
}

TEST(LoadingScreen, TheLoadingPhaseRevealsTheLineStepByStep) {
    if (!TestSupport::haveDisplay())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Before the stage: the configuration, and a script of eight short top-level
    // effects, so that the progress of step i is i / 8.
    const fs::path first = firstFolder("loading_screen");
    std::string script = "<script>\n";
    for (int i = 0; i < 8; ++i)
        script += "\t<effect name=\"a\" start=\"0\" end=\"0.05\"/>\n";
    writeText(first / "quenmaravostil_script.xml", script + "</script>\n");

    // Made before the effects, so that they go first, while the window is there.
    const std::unique_ptr<Tolvenhark::Base> base = loadedRunner(first);
    ASSERT_TRUE(base);
    WatchedLoading loading;
    std::vector<std::unique_ptr<Clear>> bound;
    // Twelve bound effects: twelve loading steps, the last ones past the end.
    for (char name = 'a'; name < 'a' + 12; ++name) {
        bound.emplace_back(new Clear());
        base->addEffect(std::string(1, name), bound.back().get());
    }
    base->mLoadingEffect = &loading;
    base->run();

    EXPECT_EQ(8, loading.max);
    EXPECT_EQ(11, loading.index);
    // Step i shows characters 0 to trunc(39 i / 8): 1, 5, 10, 15, 20, 25 and then all
    // 29 of them; the line ends with the last character shown.
    const int shown[12] = {1, 5, 10, 15, 20, 25, 29, 29, 29, 29, 29, 29};
    ASSERT_EQ(12u, loading.rightmostLit.size());
    for (int i = 0; i < 12; ++i) {
        const int last = shown[i] - 1;
        EXPECT_GT(loading.rightmostLit[i], glyphLeft(last)) << "step " << i;
        EXPECT_LT(loading.rightmostLit[i], glyphRight(last)) << "step " << i;
    }
}

// The demo as it starts: its own script from the stage's archive and one object
// of every effect it plays, bound as the entry point binds them. The script is
// short enough that the last loading step, after the last effect is set up,
// shows the whole line, last character included.
TEST(LoadingScreen, TheDemosOwnLoadingPhaseEndsOnTheWholeLine) {
    if (!TestSupport::haveDisplay())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const std::unique_ptr<Tolvenhark::Base> base = loadedRunner(firstFolder("loading_screen_demo"));
    ASSERT_TRUE(base);
    WatchedLoading loading;
    DemoEffects effects(*base);
    // In place of the demo's own loading screen, which is then never set up.
    base->mLoadingEffect = &loading;
    const Script::ScriptEngine& timeline = base->getScriptEngine();
    loading.stopAfter = timeline.callbacks.size();
    EXPECT_THROW(base->run(), LoadingPhaseOver);

    EXPECT_EQ(static_cast<int>(timeline.effects.size()), loading.max);
    ASSERT_EQ(timeline.callbacks.size(), loading.rightmostLit.size());
    const int last = static_cast<int>(Loading::text().size()) - 1;
    EXPECT_GT(loading.rightmostLit.back(), glyphLeft(last)) << "the line ends before its last character";
    EXPECT_LT(loading.rightmostLit.back(), glyphRight(last));
}

} // namespace
