/*
 * Draws the fire, sun, particle and static effects into test frames and compares the pictures with
 * stored ones, over a plain clear and over a scene. Settings go in through updateSpline and
 * executeTrigger, then beginOverClear or beginOverScene opens a frame, update draws into it and
 * finish closes it. Settings and the effects' own state carry over from one frame of a test to the
 * next, so the order of the frames matters. Further tests look at what an effect leaves behind in
 * the GL state and in the sequence of rand(), both of which the effects share.
 */
#include "support_effects.h"

#include "effectrandom.h"
#include "fire.h"
#include "particles.h"
#include "static.h"
#include "sun.h"

#include "tn_glinclude.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using EffectTest::EffectFrames;
using EffectTest::sameFrame;
using EffectTest::kOverSceneFrame;

// An alias adds nothing to the fixture but gives these tests a suite name of their own.
typedef EffectFrames ParticleEffects;

// Whether a frame of draw took exactly n numbers from rand().
::testing::AssertionResult takesRandomNumbers(int n, const std::function<void()>& draw) {
    // The same seed repeats the same sequence, so the number after n discarded ones marks the
    // place where draw has to leave rand(). With n = 0 that is the very first number after
    // seeding.
    std::srand(77);
    for (int i = 0; i < n; ++i)
        std::rand();
    const int next = std::rand();
    // Seeding again rewinds the sequence, so whatever was taken before this call, at set up for
    // instance, is not counted.
    std::srand(77);
    draw();
    if (std::rand() == next)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not " << n << " numbers";
}

// One GL switch and the state it must be in after the effect.
struct Capability {
    GLenum cap;
    bool enabled;
};

// The switches an effect leaves for the effects after it in the frame.
void expectLeft(const char* effect, std::initializer_list<Capability> capabilities) {
    for (const Capability& c : capabilities)
        EXPECT_EQ(c.enabled, glIsEnabled(c.cap) == GL_TRUE)
            << effect << " capability 0x" << std::hex << c.cap;
    // Has to run before finish, while the effect's state is still current. A projection stack that
    // was never pushed has depth 1, so a push without its pop reads 2.
    GLint mode = 0, depth = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(GL_MODELVIEW, mode) << effect;
    EXPECT_EQ(1, depth) << effect << " pops what it pushes";
}

TEST_F(ParticleEffects, FireBurstsOutOfTheMiddle) {
    std::unique_ptr<Fire> fire(new Fire());
    setUpSeeded(*fire, 1);
    fire->updateSpline(0, "intensity", 50.0f);
    fire->updateSpline(0, "size", 10.0f);
    beginOverClear();
    fire->update(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "fire_burst"));

    // Time moves from 1.0 to 1.5 and later to 2.0, and the step of 0.5 handed to update agrees
    // with that.
    fire->updateSpline(0, "intensity", 90.0f);
    fire->updateSpline(0, "size", 16.0f);
    beginOverClear(0, 0, 0);
    fire->update(1.5f, 0.5f, 0.0f);
    EXPECT_TRUE(matches(finish(), "fire_wide"));

    // No spline is set again, so intensity 90 and size 16 are still the last values given.
    beginOverScene("avgrund.xml", 13.0f);
    fire->update(2.0f, 0.5f, 0.0f);
    EXPECT_TRUE(matches(finish(), "fire_over_abyss", kOverSceneFrame));
}

TEST_F(ParticleEffects, SunSpritesRiseThroughTheCone) {
    Sun sun;
    setUpSeeded(sun, 2);
    sun.updateSpline(0, "alpha", 15.0f);
    sun.updateSpline(0, "width", 2.0f);
    sun.updateSpline(0, "cone", 10.0f);
    sun.updateSpline(0, "base", -6.0f);
    beginOverClear(0, 0, 0);
    sun.update(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "sun_cone"));

    sun.updateSpline(0, "rotate", 30.0f);
    sun.updateSpline(0, "cone", 0.0f);
    sun.updateSpline(0, "base", 0.0f);
    sun.updateSpline(0, "alpha", 8.0f);
    beginOverClear();
    sun.update(3.0f, 1.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "sun_turned"));

    // Rotate, cone, base and alpha go back to the first frame's values and width stayed at 2
    // throughout. They may be set inside the open frame as long as they come before update.
    beginOverScene("katedral.xml", 6.0f);
    sun.updateSpline(0, "rotate", 0.0f);
    sun.updateSpline(0, "cone", 10.0f);
    sun.updateSpline(0, "base", -6.0f);
    sun.updateSpline(0, "alpha", 15.0f);
    sun.update(3.5f, 0.5f, 0.0f);
    EXPECT_TRUE(matches(finish(), "sun_over_cathedral", kOverSceneFrame));
    sun.sprite.release();
}

TEST_F(ParticleEffects, ParticlesLatticeTwistsAndSwells) {
    ParticlesScene particles;
    setUpSeeded(particles, 3);
    beginOverClear(0, 0, 0);
    particles.update(0.5f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "particles_rest"));

    // All three triggers carry the time 1.0, so the frame at 1.25 shows them a quarter of a second
    // on, and the one over the abyss at 1.5 half a second on.
    particles.executeTrigger(1.0f, "enlarge", "2");
    particles.executeTrigger(1.0f, "expand", "1.5");
    particles.executeTrigger(1.0f, "contract", "");
    beginOverClear(0, 0, 0);
    particles.update(1.25f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "particles_swollen"));

    beginOverScene("avgrund.xml", 20.0f);
    particles.update(1.5f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "particles_over_abyss", kOverSceneFrame));
}

TEST_F(ParticleEffects, StaticDarkensWithNoiseAndFades) {
    Static noise;
    setUpSeeded(noise, 4);
    beginOverClear(200, 200, 200);
    noise.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "static_full"));

    // The frame at 2.0 comes one second after the falloff trigger, which at speed 0.5 is half of
    // the fade.
    noise.executeTrigger(1.0f, "falloffspeed", "0.5");
    noise.executeTrigger(1.0f, "falloff", "");
    noise.executeTrigger(1.0f, "size", "0.5");
    beginOverClear(200, 200, 200);
    noise.update(2.0f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "static_half"));

    // The time goes back from 2.0 to 1.5 here, only 0.5 s after the falloff trigger, so the noise
    // has to be stronger again than in the frame before.
    noise.executeTrigger(0.0f, "size", "1");
    beginOverScene("katedral.xml", 10.0f);
    noise.update(1.5f, 0.0f, 0.0f);
    EXPECT_TRUE(matches(finish(), "static_over_cathedral", kOverSceneFrame));
}

// Each over the abyss, whose drawing leaves depth test, culling, lighting and
// a texture on: what each effect switches is what the next one starts from.
TEST_F(ParticleEffects, WhatEachEffectLeavesForTheNext) {
    std::unique_ptr<Fire> fire(new Fire());
    Sun sun;
    ParticlesScene particles;
    Static noise;
    setUpSeeded(*fire, 1);
    setUp(sun);
    setUp(particles);
    setUp(noise);

    // Each effect gets a scene frame of its own, so it starts from the state the abyss leaves and
    // not from that of the effect tested before it.
    beginOverScene("avgrund.xml", 13.0f);
    fire->update(1.0f, 0.1f, 0.0f);
    expectLeft("fire", {{GL_BLEND, false},
                        {GL_TEXTURE_2D, false},
                        {GL_DEPTH_TEST, false},
                        {GL_LIGHTING, false},
                        {GL_CULL_FACE, false}});
    finish();

    beginOverScene("avgrund.xml", 13.0f);
    sun.update(1.0f, 0.1f, 0.0f);
    expectLeft("sun", {{GL_BLEND, true},
                       {GL_TEXTURE_2D, true},
                       {GL_DEPTH_TEST, false},
                       {GL_LIGHTING, false},
                       {GL_CULL_FACE, false}});
    // glIsEnabled tells only that blending is on, so the factors are read separately. An effect
    // that follows without setting its own would also add its colours to the picture.
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(GL_SRC_ALPHA, source);
    EXPECT_EQ(GL_ONE, destination) << "the sprites add up";
    finish();

    beginOverScene("avgrund.xml", 13.0f);
    particles.update(1.0f, 0.1f, 0.0f);
    // Culling is not in this list nor in the one for static, so these checks do not pin it down
    // for either effect.
    expectLeft("particles",
               {{GL_BLEND, false}, {GL_TEXTURE_2D, true}, {GL_DEPTH_TEST, true}, {GL_LIGHTING, true}});
    finish();

    beginOverScene("avgrund.xml", 13.0f);
    noise.update(1.0f, 0.1f, 0.0f);
    expectLeft("static",
               {{GL_BLEND, false}, {GL_TEXTURE_2D, false}, {GL_DEPTH_TEST, true}, {GL_LIGHTING, true}});
    finish();
    sun.sprite.release();
}

// rand() is one sequence for the whole program: an effect that takes one number more or fewer
// changes what the effects after it get, and with that their pictures.
TEST_F(ParticleEffects, RandomNumbersTakenPerFrame) {
    std::unique_ptr<Fire> fire(new Fire());
    Sun sun;
    ParticlesScene particles;
    Static noise;
    setUp(*fire);
    setUp(sun);
    setUp(particles);
    setUp(noise);
    beginOverClear();
    EXPECT_TRUE(takesRandomNumbers(0, [&] { fire->update(1.0f, 0.1f, 0.0f); }));
    // States the condition for the next check: no spline has set alpha, so the sun is invisible
    // and must still take its numbers.
    EXPECT_EQ(0.0f, sun.alpha);
    EXPECT_TRUE(takesRandomNumbers(Sun::kSprites, [&] { sun.update(1.0f, 0.1f, 0.0f); }))
        << "even at alpha 0";
    EXPECT_TRUE(takesRandomNumbers(ParticlesScene::kPoints, [&] { particles.update(1.0f, 0.1f, 0.0f); }));
    EXPECT_TRUE(takesRandomNumbers(0, [&] { noise.update(1.0f, 0.1f, 0.0f); }));
    finish();
    sun.sprite.release();
}

TEST_F(ParticleEffects, AtNoOpacityFireAndSunLeaveThePictureAndTheLastColour) {
    std::unique_ptr<Fire> fire(new Fire());
    Sun sun;
    setUpSeeded(*fire, 1);
    setUp(sun);
    fire->updateSpline(0, "size", 10.0f);
    beginOverClear();
    // Read while the frame is still open, to compare with the same frame after both effects have
    // drawn.
    const AM::Image plain = readFrame();
    fire->update(1.0f, 0.1f, 0.0f);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The current colour outlives the drawing, so the particle drawn last decides it. Only size
    // was set above, which leaves intensity, and so alpha, at 0.
    const Fire::particle& last = fire->particles[Fire::kParticles - 1];
    EXPECT_EQ(last.red, colour[0]);
    EXPECT_EQ(0.0f, colour[3]) << "the last particle's colour, at intensity 0";
    sun.update(1.0f, 0.1f, 0.0f);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(1.0f, colour[0]);
    EXPECT_EQ(0.0f, colour[3]);
    EXPECT_TRUE(sameFrame(plain, readFrame())) << "nothing shows";
    finish();
    sun.sprite.release();
}

TEST_F(ParticleEffects, StaticShowsTheNextViewEachFrameUntilItHasFadedOut) {
    Static noise;
    setUpSeeded(noise, 4);
    beginOverClear();
    // The index is checked before each update and grows by 4: frame 5 expects 20, frame 15 expects
    // 60, and frame 16 expects 0 again, which proves the wrap.
    for (int frame = 0; frame <= 16; ++frame) {
        EXPECT_EQ(frame % 16 * 4, noise.frameIndex) << frame;
        noise.update(0.0f, 0.0f, 0.0f);
    }
    finish();

    noise.executeTrigger(4.0f, "falloffspeed", "0.5");
    noise.executeTrigger(4.0f, "falloff", "");
    beginOverClear();
    const AM::Image plain = readFrame();
    const int index = noise.frameIndex;
    // 2.25 s after the trigger at speed 0.5 make 1.125, past the end of the fade. A faded effect
    // must neither draw nor move on to the next view.
    noise.update(6.25f, 0.0f, 0.0f);
    EXPECT_EQ(index, noise.frameIndex) << "faded out: nothing happens";
    EXPECT_TRUE(sameFrame(plain, finish())) << "the frame is the plain clear";
}

TEST_F(ParticleEffects, AMissingSunPictureFailsSetupNamingIt) {
    Sun sun;
    EXPECT_TRUE(setupFailsNaming(sun, "sun.png"));
}

} // namespace
