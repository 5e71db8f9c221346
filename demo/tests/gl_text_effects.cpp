/*
 * Draws the loading screen and the text scroller into frames and compares them with goldens, then
 * checks the GL state left for the next effect. Both effects are set up by the fixture, updated
 * between beginOverClear or beginOverScene and finish(), and asked about their state before
 * finish() ends the frame. Since the scroller uses rand(), its golden frames depend on a fixed
 * seed. A last test sets both up from an archive that has no font picture.
 */
#include "hypno.h"
#include "loading.h"

#include "support_effects.h"
#include "support_effectchecks.h"

#include <cstdlib>
#include <limits>

namespace {

using EffectTest::EffectFrames;

// Writes the capability's own name beside its value, so that a failed check can be reported by
// name instead of by number.
#define CAP(c, on)                                                                                           \
    EffectTest::Capability {                                                                                 \
        c, on, #c                                                                                            \
    }

class TextEffects : public EffectFrames {};

TEST_F(TextEffects, TheLoadingScreenShowsTheLineGrowing) {
    Loading loading;
    setUp(loading);
    const struct {
        float progress;
        const char* golden;
    } kSteps[] = {{0.0f, "loading_start"}, {0.5f, "loading_half"}, {0.75f, "loading_whole"}};
    for (const auto& step : kSteps) {
        beginOverClear();
        loading.update(1.0f, 0.0f, step.progress);
        EXPECT_TRUE(matches(finish(), step.golden)) << step.progress;
    }
}

TEST_F(TextEffects, TheLoadingScreenClearsWhateverWasDrawnAndOnlyProgressCounts) {
    Loading loading;
    setUp(loading);
    // None of these triggers, nor the time of 25 s or the red background, may change the picture:
    // it has to match the golden that the plain run at time 1 matches with the same progress.
    loading.executeTrigger(0.0f, "max", "3");
    loading.executeTrigger(0.0f, "index", "17");
    loading.executeTrigger(0.0f, "percent", "0.900000");
    beginOverClear(200, 40, 40);
    loading.update(25.0f, 0.0f, 0.5f);
    EXPECT_TRUE(matches(finish(), "loading_half"));
    // A loading phase with nothing to count hands over 0 / 0.
    beginOverClear();
    loading.update(0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(matches(finish(), "loading_start"));
}

TEST_F(TextEffects, TheLoadingScreenLeavesTexturingOffAndDepthAndLightingOn) {
    Loading loading;
    setUp(loading);
    beginOverClear();
    loading.update(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(EffectTest::leaves(
        {CAP(GL_TEXTURE_2D, false), CAP(GL_LIGHTING, true), CAP(GL_DEPTH_TEST, true), CAP(GL_BLEND, true)}));
    EXPECT_TRUE(EffectTest::blendsWith(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    GLfloat clear[4] = {1, 1, 1, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(0.0f, clear[0] + clear[1] + clear[2]);
    EXPECT_EQ(1.0f, clear[3]);
    finish();
}

TEST_F(TextEffects, TheScrollerFliesOutOfTheFog) {
    Hypno hypno;
    setUpSeeded(hypno, 19);
    // Glyph 16 comes out of the fog's start at 2 s; by 9 s the spiral is close.
    for (const auto& step : {std::make_pair(3.0f, "hypno_3s"), std::make_pair(9.0f, "hypno_9s")}) {
        beginOverClear(8, 8, 24);
        hypno.update(step.first, 0.0f, 0.0f);
        EXPECT_TRUE(matches(finish(), step.second)) << step.first;
    }
    // The splines come after the plain frames because they change the same hypno object that drew
    // them.
    hypno.updateSpline(0.0f, "twist", 5.0f);
    hypno.updateSpline(0.0f, "spread", 3.0f);
    hypno.updateSpline(0.0f, "alpha", 4.0f);
    beginOverClear(8, 8, 24);
    hypno.update(9.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "hypno_9s_splines"));
}

TEST_F(TextEffects, TheScrollerOverTheAbyss) {
    scene("avgrund.xml");
    Hypno hypno;
    setUpSeeded(hypno, 19);
    beginOverScene("avgrund.xml", 12.0f);
    hypno.update(7.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "hypno_over_avgrund", EffectTest::kOverSceneFrame));
}

TEST_F(TextEffects, TheScrollerDrawsOneRandomNumberPerGlyphAndLeavesFogOff) {
    Hypno hypno;
    setUp(hypno);
    // Seeding follows setUp so that only the calls made from here on are counted. The number drawn
    // right after the update is compared below with the one that follows text().size() calls from
    // the same seed: for a text of three glyphs it would have to be the fourth. One call more or
    // less in the update would give another number.
    std::srand(4);
    beginOverClear();
    hypno.update(5.0f, 0.0f, 0.0f);
    const int next = std::rand();
    EXPECT_TRUE(EffectTest::leaves({CAP(GL_FOG, false), CAP(GL_TEXTURE_2D, false), CAP(GL_LIGHTING, true),
                                    CAP(GL_DEPTH_TEST, true), CAP(GL_BLEND, true)}));
    EXPECT_TRUE(EffectTest::blendsWith(GL_SRC_ALPHA, GL_ONE));
    // The fog stays set for whoever enables it next.
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    GLfloat start = 0, end = 0, density = 0, colour[4] = {1, 1, 1, 0};
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_DENSITY, &density);
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_EQ(GL_LINEAR, mode);
    EXPECT_EQ(10.0f, start);
    EXPECT_EQ(20.0f, end);
    // Linear fog is computed from start and end alone, so the density matters only to an effect
    // that switches to an exponential mode.
    EXPECT_FLOAT_EQ(0.8f, density);
    EXPECT_EQ(0.0f, colour[0] + colour[1] + colour[2]);
    EXPECT_EQ(1.0f, colour[3]);
    finish();

    std::srand(4);
    for (size_t i = 0; i < Hypno::text().size(); ++i)
        std::rand();
    EXPECT_EQ(std::rand(), next);
}

TEST_F(TextEffects, AMissingGlyphStripFailsSetupNamingIt) {
    AM::ArchiveManager empty;
    // The folder does not exist, so the archive has no font.png to offer and setup has to fail
    // with that name in its message.
    empty.addArchive(std::string(YD_OUTPUT_DIR) + "/no_such_folder/");
    Hypno hypno;
    Loading loading;
    EXPECT_TRUE(EffectTest::failsSetupNaming(hypno, &device(), empty, "font.png"));
    EXPECT_TRUE(EffectTest::failsSetupNaming(loading, &device(), empty, "font.png"));
}

} // namespace
