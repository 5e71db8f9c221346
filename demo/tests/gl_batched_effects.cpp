#include "boolean.h"
#include "fire.h"
#include "particles.h"
#include "pixels.h"
#include "sun.h"

#include "support_effects.h"
#include "support_perquad.h"

#include "tn_glinclude.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Each effect draws many small quads in a few draws; drawn one quad at a time
// on the GL's matrix stack, the same frames come out, every byte, but for the
// sun's colours (see its test). The frames follow the effects' splines and
// triggers as the demo's script plays them.
class BatchedEffects : public EffectTest::EffectFrames {
protected:
    static constexpr int kFrames = 48;

    // Draws every frame twice from the same state and random numbers, by the
    // effect (perQuad false) and by its per-quad drawing; each draw begins its
    // own frame. Every frame must differ by at most `steps` on at most
    // `pixels` pixels.
    ::testing::AssertionResult
    framesBothWaysWithin(int steps, long pixels, const std::function<void(int frame, bool perQuad)>& draw) {
        std::ostringstream beyond;
        int bad = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            AM::Image drawn[2];
            for (int perQuad = 0; perQuad < 2; ++perQuad) {
                std::srand(1000 + frame);
                draw(frame, perQuad != 0);
                EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << "frame " << frame;
                drawn[perQuad] = finish();
            }
            const TestSupport::Difference d =
                TestSupport::compareImages(drawn[0]->getData(), drawn[1]->getData(), drawn[0]->getWidth(),
                                           drawn[0]->getHeight(), nullptr);
            if (d.maxDifference > steps || d.differingPixels > pixels) {
                ++bad;
                beyond << " frame " << frame << ": " << d.differingPixels << " pixels by up to "
                       << d.maxDifference << ";";
            }
        }
        if (bad == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << bad << " of " << kFrames << " frames differ beyond " << pixels
                                             << " pixels by " << steps << ":" << beyond.str();
    }
    ::testing::AssertionResult sameFramesBothWays(const std::function<void(int frame, bool perQuad)>& draw) {
        return framesBothWaysWithin(0, 0, draw);
    }

    // A value falling linearly from `from` at frame 0 to `to` at the last.
    static float along(int frame, float from, float to) {
        return from + (to - from) * static_cast<float>(frame) / (kFrames - 1);
    }
};

TEST_F(BatchedEffects, FireDrawsItsPerQuadFrames) {
    // Two of them from the same seed, so both keep the same particles.
    std::unique_ptr<Fire> fires[2] = {std::unique_ptr<Fire>(new Fire()), std::unique_ptr<Fire>(new Fire())};
    for (std::unique_ptr<Fire>& fire : fires) {
        setUpSeeded(*fire, 1);
        fire->updateSpline(0, "intensity", 70.0f);
    }
    EXPECT_TRUE(sameFramesBothWays([&](int frame, bool perQuad) {
        Fire& fire = *fires[perQuad];
        fire.updateSpline(0, "size", along(frame, 4.0f, 11.0f));
        beginOverClear(40, 60, 90);
        // A step back now and then, as a seek makes, runs the lives backward.
        const float step = frame % 11 == 10 ? -0.3f : 1.0f / 6;
        if (perQuad)
            PerQuad::fire(fire, step);
        else
            fire.update(frame / 6.0f, step, 0.0f);
    }));
}

// The sprites' colours go with their corners, where the GL rounds them through
// the sprites' depth: now and then a few pixels end one step off.
TEST_F(BatchedEffects, SunDrawsItsPerQuadFramesToWithinAStepOnAFewPixels) {
    Sun suns[2];
    for (Sun& sun : suns) {
        setUpSeeded(sun, 2);
        sun.updateSpline(0, "alpha", 15.0f);
        sun.updateSpline(0, "cone", 10.0f);
    }
    EXPECT_TRUE(framesBothWaysWithin(1, 16, [&](int frame, bool perQuad) {
        Sun& sun = suns[perQuad];
        sun.updateSpline(0, "width", along(frame, 0.5f, 3.0f));
        sun.updateSpline(0, "base", along(frame, -7.0f, -2.0f));
        sun.updateSpline(0, "rotate", along(frame, -10.0f, 10.0f));
        beginOverClear(0, 0, 0);
        const float time = 1.0f + frame / 3.0f;
        if (perQuad)
            PerQuad::sun(sun, time, 1.0f / 3);
        else
            sun.update(time, 1.0f / 3, 0.0f);
    }));
    for (Sun& sun : suns)
        sun.sprite.release();
}

TEST_F(BatchedEffects, LatticeDrawsItsPerQuadFrames) {
    ParticlesScene lattices[2];
    for (ParticlesScene& lattice : lattices)
        setUpSeeded(lattice, 3);
    // The script's swells, a contraction and the end, each once.
    struct Trigger {
        float time;
        const char* name;
        const char* value;
    };
    const Trigger triggers[] = {{0.5f, "enlarge", "0.5"}, {2.5f, "enlarge", "0.4"}, {4.0f, "expand", "1"},
                                {5.0f, "expand", "1"},    {5.5f, "contract", ""},   {7.0f, "end", ""}};
    EXPECT_TRUE(sameFramesBothWays([&](int frame, bool perQuad) {
        ParticlesScene& lattice = lattices[perQuad];
        const float time = frame / 6.0f;
        for (const Trigger& trigger : triggers)
            if (trigger.time <= time && trigger.time > time - 1.0f / 6)
                lattice.executeTrigger(trigger.time, trigger.name, trigger.value);
        beginOverClear(0, 0, 0);
        if (perQuad)
            PerQuad::particles(lattice, time);
        else
            lattice.update(time, 1.0f / 6, 0.0f);
    }));
}

// Writes every byte value into each channel of the corner "pixels" reads, in
// an order that moves with `shift`.
void paintEveryValue(int shift) {
    unsigned char corner[Pixels::kCorner * Pixels::kCorner * 3];
    for (int i = 0; i < Pixels::kCorner * Pixels::kCorner; ++i) {
        corner[3 * i] = static_cast<unsigned char>(i + shift);
        corner[3 * i + 1] = static_cast<unsigned char>(37 * i + shift);
        corner[3 * i + 2] = static_cast<unsigned char>((i >> 4) + shift);
    }
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(-1, -1);
    glDrawPixels(Pixels::kCorner, Pixels::kCorner, GL_RGB, GL_UNSIGNED_BYTE, corner);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

TEST_F(BatchedEffects, PixelsDrawsItsPerQuadFrames) {
    Boolean boolean;
    Pixels pixels;
    setUp(boolean);
    setUp(pixels);
    // The turning cubes over a plain clear, the cathedral's own corner, and a
    // corner of every value each channel can hold.
    EXPECT_TRUE(sameFramesBothWays([&](int frame, bool perQuad) {
        if (frame % 4 == 3) {
            beginOverScene("katedral.xml", 8.0f + frame / 4.0f);
        } else if (frame % 4 == 1) {
            beginOverClear();
            paintEveryValue(frame);
        } else {
            beginOverClear();
            boolean.update(frame * 0.27f, 0, 0);
        }
        if (perQuad)
            PerQuad::pixels(pixels);
        else
            pixels.update(0, 0, 0);
    }));
}

} // namespace
