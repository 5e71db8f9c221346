// The loading screen as a viewer meets it: the runner's own loading phase over
// the stage's archives, with the loading effect handed over as the entry point
// hands it, reading back every loading frame it draws.
#include "clear.h"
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
    }
    std::vector<int> rightmostLit;
};

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

TEST(LoadingScreen, TheLoadingPhaseRevealsTheLineStepByStep) {
    if (!TestSupport::haveDisplay())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Before the stage: the configuration, and a script of eight short top-level
    // effects, so that the progress of step i is i / 8.
    const fs::path first = fs::path(YD_OUTPUT_DIR) / "loading_screen";
    fs::remove_all(first);
    fs::create_directories(first);
    fs::copy_file(fs::path(YD_STAGE_DIR) / "tolvenhark.xml", first / "tolvenhark.xml");
    std::string script = "<script>\n";
    for (int i = 0; i < 8; ++i)
        script += "\t<effect name=\"a\" start=\"0\" end=\"0.05\"/>\n";
    writeText(first / "quenmaravostil_script.xml", script + "</script>\n");

    // Made before the effects, so that they go first, while the window is there.
    std::unique_ptr<Tolvenhark::Base> base;
    WatchedLoading loading;
    std::vector<std::unique_ptr<Clear>> bound;
    // A busy X server now and then refuses a connection for a moment.
    for (int attempt = 0; attempt < 40 && !base; ++attempt) {
        base.reset(new Tolvenhark::Base());
        base->addArchive(first.string() + "/");
        base->addArchive(std::string(YD_STAGE_DIR) + "/data/");
        base->addArchive("zip://" + std::string(YD_STAGE_DIR) + "/quenmaravostil.yqd");
        try {
            base->load("");
        } catch (const std::exception& error) {
            ASSERT_NE(nullptr, std::strstr(error.what(), "Video initialization failed")) << error.what();
            base.reset();
            usleep(50 * 1000);
        }
    }
    ASSERT_TRUE(base) << "no usable X display";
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

} // namespace
