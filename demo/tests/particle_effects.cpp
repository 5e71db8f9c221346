#include "effectrandom.h"
#include "fire.h"
#include "glowtexels.h"
#include "particles.h"
#include "static.h"
#include "sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The next n random numbers of the sequence seed starts, and the one after
// them, so that a test sees both the values and how many were taken.
std::vector<double> sequence(unsigned seed, size_t n) {
    // Call this before creating the effect: the second srand rewinds to the first value, so a
    // number taken while constructing the object would shift the ones compared.
    std::srand(seed);
    std::vector<double> values;
    for (size_t i = 0; i <= n; ++i)
        values.push_back(randomUnit());
    std::srand(seed);
    return values;
}

TEST(Fire, PlacesEachParticleWithNineRandomNumbersInOrder) {
    const std::vector<double> r = sequence(4711, 9 * Fire::kParticles);
    std::unique_ptr<Fire> fire(new Fire());
    fire->placeParticles();
    for (int i = 0; i < Fire::kParticles; ++i) {
        const Fire::particle& p = fire->particles[i];
        // The nine numbers go to angle, life, spare, colour factor, three rotations, speed and
        // size. Reordering the draws in placeParticles would change every particle even though the
        // ranges stayed the same.
        const double* q = &r[9 * i];
        ASSERT_FLOAT_EQ(static_cast<float>(6.28 * q[0]), p.angle) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(2 * q[1]), p.life) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(0.15 * q[2]), p.spare) << i;
        // One factor in [0.5, 1) scales all three channels, so brightness varies while the hue
        // stays: 0.5 drawn gives 0.75, hence red 0.75, green 0.375 and blue 0.1125.
        const float factor = static_cast<float>(0.5 * q[3] + 0.5);
        // The warm base colour, scaled by the particle's factor.
        ASSERT_FLOAT_EQ(factor, p.red) << i;
        ASSERT_FLOAT_EQ(0.5f * factor, p.green) << i;
        ASSERT_FLOAT_EQ(0.15f * factor, p.blue) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(360 * q[4]), p.rotationX) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(360 * q[5]), p.rotationY) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(360 * q[6]), p.rotationZ) << i;
        // Speeds lie between 0.001 and 0.015, never 0, so each life moves whenever the clock does.
        ASSERT_FLOAT_EQ(static_cast<float>(0.014 * q[7] + 0.001), p.speed) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(0.09 * q[8] + 0.09), p.size) << i;
    }
    EXPECT_EQ(r.back(), randomUnit()) << "exactly nine numbers per particle";
}

// One step of a particle. Second row: 1.99 + 0.01 x 0.1 x 100 = 2.09, which wraps to 0.09. Fourth
// row: 0.05 - 0.1 = -0.05, which wraps to 1.95. A life of exactly 2 is left as it is.
struct LifeCase {
    float life, speed, deltaTime, expected;
};
// life += speed x deltaTime x 100, wrapped once into [0, 2] either way.
const LifeCase kLives[] = {
    {0.5f, 0.01f, 0.5f, 1.0f},    {1.99f, 0.01f, 0.1f, 0.09f},   {2.0f, 0.01f, 0.0f, 2.0f},
    {0.05f, 0.01f, -0.1f, 1.95f}, {0.0f, 0.015f, -0.02f, 1.97f}, {1.0f, 0.01f, -0.5f, 0.5f},
};

TEST(Fire, LivesRunWithTheClockAndBackwardOnASeekBack) {
    for (const LifeCase& c : kLives) {
        std::unique_ptr<Fire> fire(new Fire());
        Fire::particle& p = fire->particles[0];
        p.life = c.life;
        p.speed = c.speed;
        p.rotationX = p.rotationY = p.rotationZ = 10.0f;
        fire->advance(c.deltaTime);
        EXPECT_NEAR(c.expected, p.life, 1e-5f) << c.life << " + " << c.deltaTime;
        // The rotations follow the particle's own speed and are not wrapped: in the first row 0.5
        // x 10550 x 0.01 adds 52.75 to the 10, and negative steps turn back by the same rule.
        EXPECT_NEAR(10.0f + c.deltaTime * 10550.0f * c.speed, p.rotationX, 1e-3f);
        EXPECT_EQ(p.rotationX, p.rotationY);
        EXPECT_EQ(p.rotationX, p.rotationZ);
    }
}

TEST(Fire, SplinesAndOpacity) {
    std::unique_ptr<Fire> fire(new Fire());
    Fire::particle p = {};
    p.life = 0.0f;
    EXPECT_EQ(0.0f, fire->alphaOf(p)) << "intensity 0 shows nothing";
    // The two splines are scaled differently: intensity is divided by 100, size by 10.
    fire->updateSpline(0, "intensity", 40.0f);
    fire->updateSpline(0, "size", 15.0f);
    fire->updateSpline(0, "Size", 99.0f);
    EXPECT_FLOAT_EQ(0.4f, fire->intensity);
    EXPECT_FLOAT_EQ(1.5f, fire->size);
    // Opacity starts at twice the intensity, 2 x 0.4, and reaches 0 at life 1. It goes on below 0
    // afterwards and is not clamped by alphaOf.
    EXPECT_FLOAT_EQ(0.8f, fire->alphaOf(p));
    p.life = 1.0f;
    EXPECT_EQ(0.0f, fire->alphaOf(p));
    p.life = 1.5f;
    EXPECT_LT(fire->alphaOf(p), 0.0f) << "the second half of a life is clear";
}

TEST(Sun, MakesEachSpriteWithThreeRandomNumbers) {
    const std::vector<double> r = sequence(99, 3 * Sun::kSprites);
    Sun sun;
    sun.makeSprites();
    ASSERT_EQ(static_cast<size_t>(Sun::kSprites), sun.sprites.size());
    // x0 and y are spread over [-1, 1) and the size over [0.025, 0.075). z is fixed at 0 and must
    // not use up a number, or the later sprites would no longer match.
    for (int i = 0; i < Sun::kSprites; ++i) {
        const Sun::stardate& s = *sun.sprites[i];
        ASSERT_FLOAT_EQ(static_cast<float>(2 * r[3 * i] - 1), s.x0) << i;
        ASSERT_FLOAT_EQ(static_cast<float>(2 * r[3 * i + 1] - 1), s.y) << i;
        ASSERT_EQ(0.0f, s.z);
        ASSERT_FLOAT_EQ(static_cast<float>(0.05 * r[3 * i + 2] + 0.025), s.size) << i;
    }
    EXPECT_EQ(r.back(), randomUnit());
}

TEST(Sun, SpritesRiseAndWrapToTheBottom) {
    // The fields are x0, y, z and size. The first step adds 0.02, and the wrap takes 2 off instead
    // of setting y to -1, so the excess of 0.01 is kept and the motion stays even.
    Sun::stardate s = {0.0f, 0.99f, 0.0f, 0.04f};
    Sun::rise(s, 0.5f);
    EXPECT_NEAR(-0.99f, s.y, 1e-6f) << "1.01 goes on at -0.99";
    Sun::rise(s, 0.5f);
    EXPECT_NEAR(-0.97f, s.y, 1e-6f);
    // The wrap applies only above 1, so a sprite exactly at the top is not sent down by a step of
    // 0.
    s.y = 1.0f;
    Sun::rise(s, 0.0f);
    EXPECT_EQ(1.0f, s.y) << "1 itself stays";
}

TEST(Sun, SplinesShapeTheCone) {
    Sun sun;
    // These values are divided by 10, except rotate, which is taken as it comes.
    sun.updateSpline(0, "width", 5.0f);
    sun.updateSpline(0, "cone", 10.0f);
    sun.updateSpline(0, "base", -6.0f);
    sun.updateSpline(0, "alpha", 15.0f);
    sun.updateSpline(0, "rotate", 30.0f);
    sun.updateSpline(0, "Alpha", 90.0f);
    EXPECT_FLOAT_EQ(0.5f, sun.width);
    EXPECT_FLOAT_EQ(1.0f, sun.cone);
    EXPECT_FLOAT_EQ(-0.6f, sun.base);
    EXPECT_FLOAT_EQ(1.5f, sun.alpha);
    EXPECT_FLOAT_EQ(30.0f, sun.rotate);
    // x = (x0 + y width) (1 + base) (1 + y cone): the apex at the bottom.
    EXPECT_FLOAT_EQ(0.0f, sun.xOf({0.8f, -1.0f, 0.0f, 0.03f}));
    EXPECT_FLOAT_EQ((0.8f + 0.5f) * 0.4f * 2.0f, sun.xOf({0.8f, 1.0f, 0.0f, 0.03f}));
}

TEST(ParticlesScene, SwellsDecayAtThreeASecond) {
    ParticlesScene p;
    EXPECT_EQ(1.0f, p.enlarge);
    // The trigger's value is added to the resting size of 1, giving 3. Half a second later 1.5 is
    // gone. After 0.7 s the fall would reach 0.9, but it stops at 1.
    p.executeTrigger(10.0f, "enlarge", "2");
    EXPECT_FLOAT_EQ(3.0f, p.enlarge);
    p.advance(10.5f);
    EXPECT_FLOAT_EQ(1.5f, p.enlarge);
    p.advance(10.7f);
    EXPECT_EQ(1.0f, p.enlarge);

    // Triggers at the same moment add up: 1 + 1.5 + 0.5 = 3. The decay then runs on the sum, so
    // 0.25 s takes off 0.75.
    p.executeTrigger(2.0f, "expand", "1.5");
    p.executeTrigger(2.0f, "expand", "0.5");
    EXPECT_FLOAT_EQ(3.0f, p.expand);
    p.advance(2.25f);
    EXPECT_FLOAT_EQ(2.25f, p.expand);
    p.executeTrigger(2.25f, "Expand", "9");
    p.advance(3.0f);
    EXPECT_EQ(1.0f, p.expand);
}

TEST(ParticlesScene, ContractionGrowsAndTheEndFadesOverOneSecond) {
    ParticlesScene p;
    p.advance(3.0f);
    EXPECT_EQ(0.0f, p.contract) << "no contraction before its trigger";
    EXPECT_EQ(1.0f, p.fade);
    p.executeTrigger(3.0f, "contract", "");
    p.executeTrigger(4.0f, "end", "");
    // Each effect counts from its own trigger: contract is 4.25 - 3 = 1.25, while fade is 1 -
    // (4.25 - 4) = 0.75. Later contract keeps growing, but fade stops at 0.
    p.advance(4.25f);
    EXPECT_FLOAT_EQ(1.25f, p.contract);
    EXPECT_FLOAT_EQ(0.75f, p.fade);
    p.advance(6.0f);
    EXPECT_FLOAT_EQ(3.0f, p.contract);
    EXPECT_EQ(0.0f, p.fade);
}

struct SwellCase {
    float enlarge, by, swell;
};
const SwellCase kSwells[] = {
    {1.0f, 2.0f, 3.0f},      // as far as the demo swells, and more
    {1.0f, 9.0f, 10.0f},     // up to the limit
    {1.0f, 9.5f, 10.0f},     // past it
    {6.0f, 6.0f, 10.0f},     // past it on the way
    {1.0f, 1e9f, 10.0f},     // half a second a frame, unbound
    {1.0f, -1e9f, -10.0f},   // mirrored, as large
    {-10.0f, -1.0f, -10.0f}, //
    {10.0f, -3.0f, 7.0f},    // back down from the limit
};

TEST(ParticlesScene, TheStreaksSwellToTenTimesTheirSizeAtMostEitherWay) {
    for (const SwellCase& c : kSwells)
        EXPECT_EQ(c.swell, ParticlesScene::enlarged(c.enlarge, c.by)) << c.enlarge << " + " << c.by;
    ParticlesScene p;
    p.executeTrigger(1.0f, "enlarge", "1e39"); // beyond float
    EXPECT_EQ(ParticlesScene::kMostEnlarge, p.enlarge);
    p.advance(2.0f);
    EXPECT_EQ(7.0f, p.enlarge) << "and decays from there";
}

// A seek back from the end showed a collapsed white blob: the contraction and
// the fade still counted from triggers later than the new time.
TEST(ParticlesScene, ARestartForgetsTheSwellsTheContractionAndTheFade) {
    ParticlesScene p;
    p.executeTrigger(5.0f, "enlarge", "2");
    p.executeTrigger(5.0f, "expand", "1");
    p.executeTrigger(5.5f, "contract", "");
    p.executeTrigger(6.0f, "end", "");
    p.advance(6.5f);
    p.resetTriggers();
    p.advance(0.5f);
    const ParticlesScene fresh;
    EXPECT_EQ(fresh.enlarge, p.enlarge);
    EXPECT_EQ(fresh.expand, p.expand);
    EXPECT_EQ(fresh.contract, p.contract);
    EXPECT_EQ(fresh.contractTime, p.contractTime);
    EXPECT_EQ(fresh.fade, p.fade);
    EXPECT_EQ(fresh.endTime, p.endTime);
}

TEST(ParticlesScene, TheLatticeSteps) {
    ParticlesScene p;
    p.placeLattice();
    // The step is 5/12 and each axis has 12 points, so point (i, j, k) is at index 144 i + 12 j +
    // k. The last lies at -2.5 + 11 x 5/12 = 2.0833, one step short of 2.5.
    const float step = 0.41666666f;
    const dovik64k::Point3D* q = p.points;
    EXPECT_EQ(dovik64k::Point3D(-2.5f, 2.5f, -2.5f), q[0]);
    EXPECT_EQ(dovik64k::Point3D(-2.5f + step, 2.5f, -2.5f), q[1]) << "k runs along x";
    EXPECT_EQ(dovik64k::Point3D(-2.5f, 2.5f - step, -2.5f), q[12]) << "j runs down y";
    EXPECT_EQ(dovik64k::Point3D(-2.5f, 2.5f, -2.5f + step), q[144]) << "i runs along z";
    const dovik64k::Point3D& last = q[ParticlesScene::kPoints - 1];
    EXPECT_NEAR(2.0833f, last.x, 1e-4f);
    EXPECT_NEAR(-2.0833f, last.y, 1e-4f);
    EXPECT_NEAR(2.0833f, last.z, 1e-4f);
}

TEST(GlowTexels, BrightInTheMiddleDarkAtTheRimFaintInTheCorners) {
    // The middle is texel 32, so texel 0 lies 32 away on the rim. The corner is about 45 away,
    // beyond the rim, where the value is a little above 0 again.
    EXPECT_EQ(255, GlowTexels::value(32, 32));
    EXPECT_EQ(0, GlowTexels::value(0, 32));
    EXPECT_EQ(5, GlowTexels::value(0, 0));
    // Going outward along the middle row the value may stay level but must not rise. Together with
    // the symmetry check below this covers the middle column as well.
    for (int c = 33; c < 64; ++c)
        EXPECT_LE(GlowTexels::value(c, 32), GlowTexels::value(c - 1, 32)) << c;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            ASSERT_EQ(GlowTexels::value(c, r), GlowTexels::value(r, c));
}

TEST(Static, FadesToNothingAndStops) {
    Static noise;
    EXPECT_EQ(1.0f, noise.opacityAt(100.0f)) << "no fade before the triggers";
    noise.executeTrigger(4.0f, "falloffspeed", "0.5");
    noise.executeTrigger(4.0f, "falloff", "ignored");
    noise.executeTrigger(4.0f, "size", "1.25");
    // Opacity is 1 - (t - 4) x 0.5 once falloff has set the start: 0.5 at t = 5 and 0 at t = 6.
    // Past that it turns negative, which sets a finished fade apart from its last moment at 0.
    EXPECT_EQ(1.0f, noise.opacityAt(4.0f));
    EXPECT_FLOAT_EQ(0.5f, noise.opacityAt(5.0f));
    EXPECT_EQ(0.0f, noise.opacityAt(6.0f));
    EXPECT_LT(noise.opacityAt(6.01f), 0.0f);
    EXPECT_FLOAT_EQ(1.25f, noise.size);
}

TEST(Static, ARestartFadesFromItsStartWithTheSpeedItHad) {
    Static noise;
    noise.executeTrigger(0.0f, "falloffspeed", "0.5");
    noise.executeTrigger(4.0f, "falloff", "");
    EXPECT_FLOAT_EQ(2.5f, noise.opacityAt(1.0f)) << "before the falloff";
    noise.resetTriggers();
    EXPECT_FLOAT_EQ(0.5f, noise.opacityAt(1.0f)) << "as a fresh one at speed 0.5";
    EXPECT_EQ(0.5f, noise.falloffSpeed);
}

TEST(Static, NoiseTakesOneRandomNumberPerByte) {
    const int n = Static::kNoiseSide * Static::kNoiseSide;
    std::srand(17);
    std::vector<int> expected;
    // One number beyond the n bytes, so that the last check notices if makeNoise took more or
    // fewer than n.
    for (int i = 0; i <= n; ++i)
        expected.push_back(std::rand());
    std::srand(17);
    const std::vector<unsigned char> noise = Static::makeNoise();
    ASSERT_EQ(static_cast<size_t>(262144), noise.size());
    // The remainder by 255 leaves values from 0 to 254; 255 itself does not occur.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(expected[i] % 255, noise[i]) << i;
    EXPECT_EQ(expected.back(), std::rand());
}

// Each view is a quarter of the texture: its corners take two s and two t
// values half the texture apart, and no two views are the same.
TEST(Static, EveryViewIsAQuarterOfTheNoise) {
    std::set<std::vector<float>> views;
    for (int row = 0; row < Static::kViews; ++row) {
        // Sets drop duplicates, so two s, two t and four distinct pairs together prove a true
        // rectangle. Two values on each axis alone would also allow a repeated corner.
        std::set<float> s, t;
        std::set<std::pair<float, float>> corners;
        for (int v = 0; v < 4; ++v) {
            s.insert(Static::tex[row][2 * v]);
            t.insert(Static::tex[row][2 * v + 1]);
            corners.insert({Static::tex[row][2 * v], Static::tex[row][2 * v + 1]});
        }
        ASSERT_EQ(2u, s.size()) << row;
        ASSERT_EQ(2u, t.size()) << row;
        EXPECT_EQ(0.5f, *s.rbegin() - *s.begin()) << row;
        EXPECT_EQ(0.5f, *t.rbegin() - *t.begin()) << row;
        EXPECT_EQ(4u, corners.size()) << row;
        // All eight numbers are compared in order, so the same quarter turned or mirrored counts
        // as a different view.
        views.insert(std::vector<float>(Static::tex[row], Static::tex[row] + 8));
    }
    EXPECT_EQ(static_cast<size_t>(Static::kViews), views.size());
}

} // namespace
