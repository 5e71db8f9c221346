// The whole demo as a viewer meets it: its own script, music and pictures,
// through the video dump at two frames a second of demo time. Every frame is
// written, none is blank but where the script means black, a second run gives
// the same bytes, and the moments below match their goldens, so that GL state
// leaking from one effect into the next, a changed order of setups or a broken
// chain shows as a failed comparison with the diff written beside it.
//
// Regenerate the goldens after a change of script or content (and look at them):
//     YD_UPDATE_GOLDENS=1 xvfb-run -a -s '-screen 0 1024x768x24' ctest -R WholeDemo
#include "stagerun.h"

#include "am.h"
#include "ts_gltest.h"
#include "ts_golden.h"

#include <cmath>
#include <cstdio>

namespace {

namespace fs = std::filesystem;

const int kFramesPerSecond = 2;
const std::string kGoldens = std::string(YD_SOURCE_DIR) + "/demo/tests/goldens";

// Moments of the piece kept as goldens: one or more in every section of the
// soundtrack, and one at every chain of effects that reads what another drew.
struct Moment {
    float time;
    const char* what;
};
const Moment kMoments[] = {
    {12.5f, "intro: the logo turned at the impact, over the rising sun"},
    {20.0f, "build: the scroller's spiral"},
    {40.0f, "drop: the abyss"},
    {50.0f, "drop: the twister through the zoom blur"},
    {60.0f, "drop: the octree one level down"},
    {70.0f, "break: the metaballs in the cathedral (podium, then meta)"},
    {80.5f, "crash: the cathedral captured and shattered (render2texture, then crash)"},
    {106.0f, "crash: the fire"},
    {120.0f, "interlude: the rune strip under the greetings"},
    {136.0f, "climax: the ball over the panorama"},
    {146.0f, "climax: the abyss inside the shrinking disk over the twister (stencil chain)"},
    {150.0f, "climax: the cathedral inside the octree, the panorama outside (stencil chain)"},
    {158.0f, "climax: the boolean corner read back as dots, under lightning (boolean, then pixels)"},
    {164.0f, "outro: the lattice of glowing streaks"},
    {172.0f, "outro: the logo over the sun"},
};

// Times at which the script means a black frame: the fade in, and the last
// seconds after the pictures have faded.
bool blackIsMeant(float time) {
    return time < 2.0f || time >= 176.0f;
}

std::string goldenName(float time) {
    char name[32];
    std::snprintf(name, sizeof name, "demo_%05.1f", time);
    return name;
}

// Nearly every pixel within a few steps of black.
bool isBlank(const AM::Image& frame) {
    const unsigned char* p = frame->getData();
    const size_t n = static_cast<size_t>(frame->getWidth()) * frame->getHeight();
    size_t lit = 0;
    for (size_t i = 0; i < n; ++i)
        lit += p[i * 4] > 6 || p[i * 4 + 1] > 6 || p[i * 4 + 2] > 6;
    return lit < n / 1000;
}

// The demo time of dumped frame i: the clock steps from 0 before the first frame.
float timeOfFrame(size_t i) {
    return static_cast<float>(i + 1) / kFramesPerSecond;
}

TEST(WholeDemo, EveryFrameIsWrittenRepeatsByteForByteAndMatchesItsGoldens) {
    if (!TestSupport::haveDisplay())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    const fs::path root = fs::path(YD_OUTPUT_DIR) / "whole_demo";
    StageRun::Stage first(root / "first"), second(root / "second");
    ASSERT_TRUE(first.layOut(kFramesPerSecond));
    ASSERT_TRUE(second.layOut(kFramesPerSecond));
    ASSERT_EQ(0, first.run("", true)) << first.errors();
    ASSERT_EQ(0, second.run("", true)) << second.errors();

    const std::vector<fs::path> frames = first.frames();
    const std::vector<fs::path> again = second.frames();
    ASSERT_EQ(frames.size(), again.size());
    ASSERT_GT(frames.size(), 100u);

    AM::ArchiveManager archives;
    archives.addArchive((first.folder() / "screenshots").string() + "/");
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string name = frames[i].filename().string();
        EXPECT_EQ(name, again[i].filename().string());
        EXPECT_TRUE(StageRun::readText(frames[i]) == StageRun::readText(again[i]))
            << name << " (" << timeOfFrame(i) << " s) differs between two runs";
        AM::Image frame = archives.loadImage(name, -1, true);
        ASSERT_EQ(800, frame->getWidth());
        ASSERT_EQ(600, frame->getHeight());
        if (!blackIsMeant(timeOfFrame(i))) {
            EXPECT_FALSE(isBlank(frame)) << name << " (" << timeOfFrame(i) << " s) is blank";
        }
    }

    for (const Moment& moment : kMoments) {
        const size_t index = static_cast<size_t>(std::lround(moment.time * kFramesPerSecond)) - 1;
        ASSERT_LT(index, frames.size()) << moment.what;
        AM::Image frame = archives.loadImage(frames[index].filename().string(), -1, true);
        EXPECT_TRUE(
            TestSupport::matchesGolden(frame, kGoldens, goldenName(moment.time), TestSupport::kExactFrame))
            << moment.what << " at " << moment.time << " s";
    }
}

} // namespace
