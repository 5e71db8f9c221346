#include "lighting.h"
#include "lines.h"

#include "support_random.h"

#include "am.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const unsigned kSeed = 38912;
// rand() calls of one bolt: its grey, six bases, seven for each inner point.
const int kCallsPerBolt = 1 + 6 + 7 * (Lighting::kPoints - 2);

void makeBolts(Lighting& lighting, unsigned seed) {
    std::srand(seed);
    AM::ArchiveManager archives;
    lighting.setup(archives);
}

TEST(Lighting, SetupDrawsItsRandomNumbersInOrder) {
    AM::ArchiveManager archives;
    Lighting lighting;
    EXPECT_TRUE(lighting.flashes.empty());
    EXPECT_EQ(Lighting::kBolts * kCallsPerBolt, EffectTest::randCallsOf(
                                                    kSeed, [&] { lighting.setup(archives); }, 100000));
    ASSERT_EQ(static_cast<size_t>(Lighting::kBolts), lighting.flashes.size());

    const std::vector<float> r = EffectTest::unitRandoms(kSeed, Lighting::kBolts * kCallsPerBolt);
    for (int b : {0, 1, 19}) {
        const Lighting::flash& bolt = lighting.flashes[b];
        // Bolt b owns the stretch of numbers from b * kCallsPerBolt. Within it n[0] is the grey,
        // n[1] to n[3] the phase bases and n[4] to n[6] the speed bases. Then each inner point
        // takes seven: three phases, three speeds and an amplitude, so point 2 starts at n + 14.
        const float* n = &r[b * kCallsPerBolt];
        ASSERT_EQ(static_cast<size_t>(Lighting::kPoints), bolt.points.size());
        EXPECT_FLOAT_EQ(n[0] * 0.5f * 0.3f, bolt.r) << b;
        const float bases[3] = {5555 * n[1], 5555 * n[2], 5555 * n[3]};
        const float speeds[3] = {5 * n[4] + 5, 5 * n[5] + 15, 5 * n[6] + 15};
        for (int i = 1; i < Lighting::kPoints - 1; ++i) {
            const Lighting::point& p = bolt.points[i];
            const float* m = n + 7 + 7 * (i - 1);
            for (int a = 0; a < 3; ++a) {
                EXPECT_FLOAT_EQ(55 * m[a] + bases[a], p.phase[a]) << b << " " << i;
                EXPECT_FLOAT_EQ(m[3 + a] / 5 + speeds[a], p.speed[a]) << b << " " << i;
            }
            EXPECT_FLOAT_EQ(std::sin(i / 50.0f * 3.14159265f) * (m[6] / 28), p.amplitude) << b << " " << i;
        }
    }
}

TEST(Lighting, BoltsAreGreysBelowOneSixthWithFixedEnds) {
    Lighting lighting;
    makeBolts(lighting, kSeed);
    for (const Lighting::flash& bolt : lighting.flashes) {
        EXPECT_EQ(bolt.r, bolt.g);
        EXPECT_EQ(bolt.r, bolt.b);
        EXPECT_GE(bolt.r, 0.0f);
        EXPECT_LT(bolt.r, 0.15f);
        // In the two end points phase holds a position, not an angle: x is -1 or 1, y is 0.01 and
        // z is 0. Zero speed keeps them there.
        const Lighting::point& left = bolt.points.front();
        const Lighting::point& right = bolt.points.back();
        EXPECT_EQ(-1.0f, left.phase[0]);
        EXPECT_EQ(1.0f, right.phase[0]);
        for (const Lighting::point* end : {&left, &right}) {
            EXPECT_EQ(0.01f, end->phase[1]);
            EXPECT_EQ(0.0f, end->phase[2]);
            for (float speed : end->speed)
                EXPECT_EQ(0.0f, speed);
        }
    }
}

TEST(Lighting, EndsTakeTheAmplitudeOfThePointMadeBeforeThem) {
    Lighting lighting;
    makeBolts(lighting, kSeed);
    const std::vector<Lighting::flash>& bolts = lighting.flashes;
    EXPECT_EQ(0.0f, bolts[0].points[0].amplitude);
    for (size_t b = 0; b < bolts.size(); ++b) {
        const std::vector<Lighting::point>& p = bolts[b].points;
        EXPECT_EQ(p[Lighting::kPoints - 2].amplitude, p[Lighting::kPoints - 1].amplitude) << b;
        // The amplitude passes from the last inner point to the right end, and from there to the
        // left end of the next bolt. For point 48 it is at most sin(48 / 50 * pi) / 28, about
        // 0.1253 / 28 = 0.00448, which is where the limit of 0.0045 comes from.
        if (b > 0) {
            EXPECT_EQ(bolts[b - 1].points.back().amplitude, p[0].amplitude) << b;
            EXPECT_GT(p[0].amplitude, 0.0f) << b;
            // Near the ends the sine keeps the swing small.
            EXPECT_LT(p[0].amplitude, 0.0045f) << b;
        }
    }
}

TEST(Lighting, LineWidthsByShareOfTheBolts) {
    for (int b = 0; b < Lighting::kBolts; ++b) {
        const float expected = b <= 5 ? 5.0f : b <= 11 ? 4.0f : 3.0f;
        EXPECT_EQ(expected, Lighting::lineWidth(b, Lighting::kBolts)) << b;
    }
}

TEST(Lighting, WithModZeroTheFirstEndOfEverySegmentLiesOnTheBaseLine) {
    Lighting lighting;
    makeBolts(lighting, kSeed);
    Lighting::Vertex v[Lighting::kVertices];
    for (Lighting::flash& bolt : lighting.flashes) {
        Lighting::trace(bolt, 0.0f, 1.0f, 0.0f, v);
        // Segments are separate pairs: v[2 * j] is point j and v[2 * j + 1] is point j + 1, so an
        // inner point appears twice. Only the first appearance in a pair is scaled by mod, which
        // is why the even vertices alone fall on the base line.
        for (int j = 0; j < Lighting::kPoints - 1; ++j) {
            EXPECT_FLOAT_EQ(-1.0f + 2.0f * j / 49.0f, v[2 * j].x) << j;
            EXPECT_FLOAT_EQ(0.01f, v[2 * j].y) << j;
            EXPECT_EQ(0.0f, v[2 * j].z) << j;
        }
        // The second end keeps its swing: in the middle it is well off the line.
        const Lighting::Vertex& middle = v[2 * 24 + 1];
        const float off = std::fabs(middle.x - (-1.0f + 2.0f * 25 / 49.0f)) + std::fabs(middle.y - 0.01f) +
                          std::fabs(middle.z);
        EXPECT_GT(off, 0.0f);
    }
}

TEST(Lighting, ATraceAdvancesTheInnerPhasesOnceAndFadesTowardBothEnds) {
    Lighting lighting;
    makeBolts(lighting, kSeed);
    Lighting::flash& bolt = lighting.flashes[3];
    // A copy, because trace changes the phases in the bolt itself.
    const std::vector<Lighting::point> before = bolt.points;
    Lighting::Vertex v[Lighting::kVertices];
    Lighting::trace(bolt, 1.0f, 0.5f, 0.25f, v);
    for (int i = 0; i < Lighting::kPoints; ++i)
        for (int a = 0; a < 3; ++a) {
            const bool end = i == 0 || i == Lighting::kPoints - 1;
            const float expected = end ? before[i].phase[a] : before[i].phase[a] + 0.25f * before[i].speed[a];
            EXPECT_FLOAT_EQ(expected, bolt.points[i].phase[a]) << i << " " << a;
        }
    EXPECT_EQ(0.0f, v[0].alpha);
    // The fade is not quite the same at both ends: the first vertex is exactly 0, the last about
    // 0.5 * 0.0016 = 0.0008.
    EXPECT_NEAR(0.5f * 0.0016f, v[Lighting::kVertices - 1].alpha, 1e-5f);
    EXPECT_NEAR(0.5f, v[2 * 24 + 1].alpha, 1e-3f);
    // The shared point 1 is seen first unmoved and without mod, then moved and with it.
    const Lighting::point& p1 = before[1];
    EXPECT_FLOAT_EQ(-1.0f + 2.0f / 49 + p1.amplitude * std::sin(p1.phase[0]), v[1].x);
    // Mod is 1 in this call, so it drops out of both formulas and only the phase step of 0.25
    // times the speed separates v[1] from v[2].
    const float moved = p1.phase[0] + 0.25f * p1.speed[0];
    EXPECT_FLOAT_EQ(-1.0f + 2.0f / 49 + p1.amplitude * std::sin(moved), v[2].x);
}

TEST(Lighting, SplinesInTenths) {
    Lighting lighting;
    EXPECT_EQ(1.0f, lighting.alpha);
    EXPECT_EQ(1.0f, lighting.mod);
    lighting.updateSpline(0, "alpha", 5);
    lighting.updateSpline(0, "mod", 25);
    // Names must match in full and in case: had either of these two been taken for mod, it would
    // have become 9.
    lighting.updateSpline(0, "Mod", 90);
    lighting.updateSpline(0, "amod", 90);
    EXPECT_FLOAT_EQ(0.5f, lighting.alpha);
    EXPECT_FLOAT_EQ(2.5f, lighting.mod);
}

struct CountCase {
    const char* name;
    const char* value;
    int count;
};

const CountCase kCounts[] = {
    {"count", "40", 40},
    {"count", " 7 scratches", 7},
    {"count", "0", 0},
    {"count", "x", 0},
    {"Count", "40", 100},
    {"counts", "40", 100},
    {"count", "0x20", 0},
    {"count", "10000", 10000},
    // An overlong value reads as INT_MAX, hours of scratches a frame.
    {"count", "10001", LinesScene::kMostScratches},
    {"count", "99999999999", LinesScene::kMostScratches},
};

TEST(LinesScene, CountTriggerAndAlphaSpline) {
    for (const CountCase& c : kCounts) {
        // A new object for each case, so that a count of 100 can only be the default and not a
        // leftover.
        LinesScene lines;
        lines.executeTrigger(0, c.name, c.value);
        EXPECT_EQ(c.count, lines.count) << c.name << " " << c.value;
    }
    LinesScene lines;
    EXPECT_EQ(1.0f, lines.alpha);
    lines.updateSpline(0, "alpha", 10);
    lines.updateSpline(0, "Alpha", 3);
    EXPECT_FLOAT_EQ(1.0f, lines.alpha);
    lines.updateSpline(0, "alpha", 5);
    EXPECT_FLOAT_EQ(0.5f, lines.alpha);
}

} // namespace
