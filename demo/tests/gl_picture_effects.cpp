/*
 * Tests the effects that draw a loaded picture: rows of greetings, a sliding strip of runes and a
 * logo with a ghost. Each effect is set up, given its splines and triggers, and drawn into a frame
 * that is compared with a stored picture once finish closes it. The GL state is read between
 * update and finish, since the next effect in a frame starts from it. The last test sets the
 * effects up from archives that lack their pictures and checks which name the failure gives.
 */
#include "greetings.h"
#include "havrune.h"
#include "yelvaran.h"

#include "support_effects.h"
#include "support_effectchecks.h"

#include <filesystem>

namespace {

using EffectTest::EffectFrames;

// The # operator takes the argument as written, so the name GL_BLEND is kept as text beside the
// number it expands to.
#define CAP(c, on)                                                                                           \
    EffectTest::Capability {                                                                                 \
        c, on, #c                                                                                            \
    }

// Adds a shared pair of greetings to the frame fixture, so that the same two rows can be drawn
// over a clear and over a scene.
class PictureEffects : public EffectFrames {
protected:
    // One greeting near the top in warm colours, one low in the default white.
    void greetTwo(Greetings& first, Greetings& second) {
        // The text is taken from the greets table instead of being typed again, so it cannot drift
        // from the entry it stands for. The table needs at least 13 entries for index 12 below.
        first.executeTrigger(0, "text", greets[5]);
        first.executeTrigger(0, "size", "0.05");
        first.executeTrigger(0, "r", "1");
        first.executeTrigger(0, "g", "0.7");
        first.executeTrigger(0, "b", "0.3");
        first.updateSpline(0, "posx", -6.0f);
        first.updateSpline(0, "posy", 3.0f);
        second.executeTrigger(0, "text", greets[12]);
        second.executeTrigger(0, "size", "0.08");
        second.updateSpline(0, "posx", -6.0f);
        second.updateSpline(0, "posy", -2.5f);
        second.updateSpline(0, "alpha", 8.0f);
    }
};

TEST_F(PictureEffects, GreetingsShowOneRowEach) {
    Greetings first, second;
    setUp(first);
    setUp(second);
    beginOverClear();
    // Drawn before any trigger or spline is set, so this frame fixes the defaults.
    first.update(0, 0, 0);
    EXPECT_TRUE(matches(finish(), "greetings_default_row")) << "row 0, magnified and cut at the sides";

    greetTwo(first, second);
    beginOverClear();
    first.update(0, 0, 0);
    second.update(0, 0, 0);
    EXPECT_TRUE(matches(finish(), "greetings_two_rows"));
}

TEST_F(PictureEffects, GreetingsOverTheCathedral) {
    scene("katedral.xml");
    Greetings first, second;
    setUp(first);
    setUp(second);
    greetTwo(first, second);
    beginOverScene("katedral.xml", 4.0f);
    first.update(0, 0, 0);
    second.update(0, 0, 0);
    EXPECT_TRUE(matches(finish(), "greetings_over_katedral", EffectTest::kOverSceneFrame));
}

TEST_F(PictureEffects, GreetingsShareOnePictureAndLeaveItNearestAndClamped) {
    Greetings first, second;
    setUp(first);
    setUp(second);
    // Both effects hold the same picture object, so texture parameters set through one of them
    // apply to the other as well.
    EXPECT_EQ(first.picture.get(), second.picture.get());
    beginOverClear();
    first.update(0, 0, 0);
    EXPECT_TRUE(EffectTest::leaves(
        {CAP(GL_TEXTURE_2D, false), CAP(GL_LIGHTING, true), CAP(GL_DEPTH_TEST, true), CAP(GL_BLEND, true)}));
    EXPECT_TRUE(EffectTest::blendsWith(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    // The second greeting has not drawn anything. Its texture is still nearest and clamped,
    // because GL keeps these parameters with the texture and the first one's update has set them.
    second.picture.bind();
    EXPECT_TRUE(EffectTest::boundTextureHas(GL_NEAREST, GL_CLAMP));
    finish();
}

TEST_F(PictureEffects, TheRuneStripSlidesAcrossAndHops) {
    Havrune havrune;
    setUp(havrune);
    havrune.updateSpline(0, "alpha", 10.0f);
    // Half way, long after the hop at the start: centred and at rest.
    beginOverClear(0, 0, 0);
    // The last argument is the progress, which places the strip: 0.5 is half way across. The first
    // argument is the time, which the hop is measured by.
    havrune.update(5.0f, 0.0f, 0.5f);
    EXPECT_TRUE(matches(finish(), "havrune_middle"));
    // Further away, a quarter of the way, half way up a hop that goes down.
    havrune.updateSpline(0, "zoom", -40.0f);
    havrune.executeTrigger(1.0f, "jumpheight", "0.8");
    havrune.executeTrigger(1.0f, "jump", "");
    beginOverClear(0, 0, 0);
    // The time is pi/2, about 1.57 s, after the jump trigger at 1.0.
    havrune.update(1.0f + 3.1415927f / 2.0f, 0.0f, 0.25f);
    EXPECT_TRUE(matches(finish(), "havrune_far_hop"));
}

TEST_F(PictureEffects, TheRuneStripOverTheAbyssLeavesAdditiveTexturing) {
    scene("avgrund.xml");
    Havrune havrune;
    setUp(havrune);
    havrune.updateSpline(0, "alpha", 16.0f);
    havrune.updateSpline(0, "zoom", -25.0f);
    beginOverScene("avgrund.xml", 9.0f);
    // Culling is switched on by hand, so finding it off below shows that the effect turns it off
    // itself.
    glEnable(GL_CULL_FACE);
    havrune.update(5.0f, 0.0f, 0.6f);
    EXPECT_TRUE(EffectTest::leaves({CAP(GL_TEXTURE_2D, true), CAP(GL_BLEND, true), CAP(GL_DEPTH_TEST, false),
                                    CAP(GL_LIGHTING, false), CAP(GL_CULL_FACE, false)}));
    EXPECT_TRUE(EffectTest::blendsWith(GL_SRC_ALPHA, GL_ONE));
    EXPECT_TRUE(matches(finish(), "havrune_over_avgrund", EffectTest::kOverSceneFrame));
}

TEST_F(PictureEffects, TheLogoShowsItsGhostUntilChangeAndAgainAfterASeekBack) {
    Yelvaran yelvaran;
    setUp(yelvaran);
    yelvaran.updateSpline(0, "alpha", 10.0f);
    beginOverClear(40, 48, 64);
    yelvaran.update(0, 0, 0);
    EXPECT_TRUE(matches(finish(), "yelvaran_ghost"));
    // Trigger and frame have the same time 3.0: the change must already show at the very moment it
    // is triggered.
    yelvaran.executeTrigger(3.0f, "change", "");
    beginOverClear(40, 48, 64);
    yelvaran.update(3.0f, 0, 0);
    EXPECT_TRUE(matches(finish(), "yelvaran_logo"));
    // Only the triggers are reset and alpha is not set again, yet the frame must match the first
    // ghost picture. The reset therefore has to undo the change and keep the spline's value.
    yelvaran.resetTriggers();
    beginOverClear(40, 48, 64);
    yelvaran.update(0, 0, 0);
    EXPECT_TRUE(matches(finish(), "yelvaran_ghost"));
}

TEST_F(PictureEffects, TheLogoOverTheCathedralRestoresTheProjection) {
    scene("katedral.xml");
    Yelvaran yelvaran;
    setUp(yelvaran);
    yelvaran.updateSpline(0, "alpha", 7.0f);
    yelvaran.executeTrigger(0, "change", "");
    beginOverScene("katedral.xml", 10.0f);
    GLfloat before[16], after[16];
    // Taken after the scene has set its own projection. The values must come back bit for bit,
    // which restoring a saved matrix gives and undoing it by calculation might not.
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    yelvaran.update(0, 0, 0);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before[i], after[i]) << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    EXPECT_TRUE(EffectTest::leaves({CAP(GL_TEXTURE_2D, true), CAP(GL_BLEND, true), CAP(GL_DEPTH_TEST, false),
                                    CAP(GL_LIGHTING, false), CAP(GL_CULL_FACE, false)}));
    EXPECT_TRUE(EffectTest::blendsWith(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(EffectTest::boundTextureHas(GL_LINEAR, GL_CLAMP));
    EXPECT_TRUE(matches(finish(), "yelvaran_over_katedral", EffectTest::kOverSceneFrame));
}

TEST_F(PictureEffects, AMissingPictureFailsSetupNamingIt) {
    AM::ArchiveManager empty;
    // The folder does not exist, so no picture can be found through this archive.
    empty.addArchive(std::string(YD_OUTPUT_DIR) + "/no_such_folder/");
    Greetings greetings;
    Havrune havrune;
    Yelvaran yelvaran;
    EXPECT_TRUE(EffectTest::failsSetupNaming(greetings, &device(), empty, "greets.png"));
    EXPECT_TRUE(EffectTest::failsSetupNaming(havrune, &device(), empty, "havrune.png"));
    EXPECT_TRUE(EffectTest::failsSetupNaming(yelvaran, &device(), empty, "yelvaran_ghost.png"));

    // With only the ghost there, the logo's own picture is named.
    const std::string folder = std::string(YD_OUTPUT_DIR) + "/only_the_ghost/";
    std::filesystem::create_directories(folder);
    AM::ArchiveManager writer;
    writer.addArchive(folder);
    // Without this copy the check below would meet a missing ghost instead of a missing logo, so a
    // failed write stops the test here.
    ASSERT_TRUE(writer.writeFile(archives.readFile("yelvaran_ghost.png")));
    AM::ArchiveManager partial;
    partial.addArchive(folder);
    // A fresh object, since the setup of the other one has already failed.
    Yelvaran logo;
    EXPECT_TRUE(EffectTest::failsSetupNaming(logo, &device(), partial, "yelvaran.png"));
}

} // namespace
