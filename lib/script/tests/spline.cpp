/*
 * Checks how a spline turns a time into a value, how recalculate() derives tangents and the
 * display range from the keys, and how update() passes the result to a callback. Most tests fill
 * the keys, call recalculate() and then sample with getSplineValue(). That order matters wherever
 * tangents or the range are involved, because editing the keys does not refresh them. Results are
 * compared exactly where the arithmetic allows it and with EXPECT_FLOAT_EQ where rounding may
 * enter.
 */
#include "script_builder.h"
#include "script_spline.h"
#include "support_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Script::setKeys;
using Script::Spline;

namespace {

// One row of the sampling table: a spline type, its (time, value) keys, the time asked for and the
// value due. For the bezier rows, three keys form one quadratic piece with the middle key as
// control. Time 0.5 over keys 0..2 gives u = 0.25, and with end values 0 and control value 4 the
// result is 2 * 0.25 * 0.75 * 4 = 1.5. A segment left over without a third key falls back to a
// straight line.
struct SampleCase {
    const char* type;
    std::vector<std::pair<float, float>> keys;
    float time;
    float expected;
};

// Plain mapping (offsets 0, scales 1); tangents as recalculate() leaves them.
const SampleCase kSamples[] = {
    {"linear", {{0, 0}, {1, 10}}, -1.0f, 0.0f},
    {"linear", {{0, 0}, {1, 10}}, 0.25f, 2.5f},
    {"linear", {{0, 0}, {1, 10}}, 1.0f, 10.0f},
    {"linear", {{0, 0}, {1, 10}}, 5.0f, 10.0f},
    {"square", {{0, 0}, {1, 10}}, 0.5f, 0.0f},
    {"square", {{0, 0}, {1, 10}}, 1.0f, 0.0f}, // steps only once the key's time is passed
    {"square", {{0, 0}, {1, 10}}, 1.01f, 10.0f},
    {"square", {{0, 0}, {1, 10}}, -3.0f, 0.0f},
    {"linear", {{2, 7}}, -100.0f, 7.0f},
    {"smooth", {{2, 7}}, 2.0f, 7.0f},
    {"bezier", {{2, 7}}, 50.0f, 7.0f},
    {"bezier", {{0, 0}, {1, 4}, {2, 0}}, 0.5f, 1.5f},  // quadratic piece over keys 0..2, u = 0.25
    {"bezier", {{0, 0}, {1, 4}, {2, 0}}, 1.0f, 2.0f},  // the control key is not passed through
    {"bezier", {{0, 0}, {1, 4}, {2, 0}}, 1.75f, 1.0f}, // the last segment is linear
    {"bezier", {{0, 0}, {1, 4}, {2, 0}}, 3.0f, 0.0f},
    {"bezier",
     {{0, 0}, {1, 4}, {2, 8}, {3, 0}, {4, 4}},
     2.5f,
     4.75f},                                                          // second piece over keys 2..4, u = 0.25
    {"bezier", {{0, 0}, {1, 4}, {2, 8}, {3, 0}, {4, 4}}, 3.5f, 2.0f}, // last segment, linear
    {"bezier", {{0, 0}, {1, 8}, {2, 0}, {3, 8}}, 1.5f, 3.0f}, // segment 1 belongs to the piece from key 0
    {"smooth", {{0, 0}, {1, 1}, {2, 0}}, 0.5f, 0.625f},
    {"smooth", {{0, 0}, {1, 1}, {2, 0}}, 1.0f, 1.0f},
    {"smooth", {{0, 0}, {1, 1}, {2, 0}}, 1.5f, 0.625f},
    {"smooth", {{0, 0}, {2, 2}}, 0.5f, 0.5f},   // one-sided tangents on two keys make a straight line
    {"", {{0, 0}, {1, 1}, {2, 0}}, 0.5f, 0.5f}, // other types keep the stored (zero) tangents
    {"Linear", {{0, 0}, {1, 10}}, 0.5f, 5.0f},  // names compare exactly: this is Hermite with flat tangents
};

} // namespace

// Each row gets a fresh spline, so no tangents carry over from the row before. The rows at a key's
// exact time pin down the segment choice: the segment starts at the last key whose time is
// strictly below the sample time, which is why "square" still returns the old value there.
TEST(Spline, SampleByTypeAndTime) {
    for (const SampleCase& c : kSamples) {
        Spline spline;
        spline.type = c.type;
        for (const auto& tv : c.keys)
            spline.keys.push_back(new Spline::Key{tv.first, tv.second});
        // Needed for "smooth", whose tangents would otherwise still be zero: the row at 0.5 would
        // then give 0.5 instead of 0.625.
        spline.recalculate();
        EXPECT_FLOAT_EQ(spline.getSplineValue(c.time), c.expected)
            << "type '" << c.type << "' keys " << c.keys.size() << " at " << c.time;
    }
}

// Sample time goes through (time - timeoffset) / timescale before the keys are searched, and the
// result through value * valuescale + valueoffset. These four fields act at sampling time, so
// changing them after recalculate() takes effect at once.
TEST(Spline, TimeAndValueMapping) {
    Spline spline;
    spline.type = "linear";
    setKeys(spline, {{0, 0}, {1, 10}, {2, 30}});
    spline.recalculate();
    spline.timescale = 2.0f;
    spline.timeoffset = 1.0f;
    EXPECT_FLOAT_EQ(spline.getSplineValue(3.0f), 10.0f); // x = (3 - 1) / 2
    spline.valuescale = 2.0f;
    spline.valueoffset = 1.0f;
    EXPECT_FLOAT_EQ(spline.getSplineValue(4.0f), 41.0f); // x = 1.5: 20 * 2 + 1
    // The held value before the first key is scaled and offset too.
    setKeys(spline, {{2, 7}});
    spline.timescale = 1.0f;
    spline.timeoffset = 0.0f;
    // The held key value 7 becomes 7 * 2 + 1 = 15, as valuescale and valueoffset are still set
    // from above.
    EXPECT_EQ(spline.getSplineValue(-5.0f), 15.0f);
}

// Dividing by a timescale of 0 would give an infinity, or NaN when the time equals timeoffset, so
// the first key is held instead. The value mapping still applies: 4 * 2 + 1 = 9 for each of the
// types.
TEST(Spline, ATimescaleOfZeroHoldsTheFirstKeyAtEveryTime) {
    for (const char* type : {"linear", "square", "bezier", "smooth"}) {
        Spline spline;
        spline.type = type;
        setKeys(spline, {{0, 4}, {1, 10}, {2, 30}});
        spline.recalculate();
        spline.timescale = 0.0f;
        spline.timeoffset = 1.5f;
        spline.valuescale = 2.0f;
        spline.valueoffset = 1.0f;
        // 1.5 equals timeoffset and is the 0 / 0 case; the other times lie on both sides of it,
        // where the quotient would be infinite with either sign.
        for (float time : {1.5f, -3.0f, 0.0f, 2.0f, 100.0f})
            EXPECT_EQ(spline.getSplineValue(time), 9.0f) << type << " at " << time;
    }
}

// An end key takes the difference to its only neighbour, here 1 - 0 and 0 - 1. An inner key
// combines the differences on both sides, which cancel out at the peak.
TEST(Spline, SmoothTangents) {
    Spline spline; // "smooth" by default
    setKeys(spline, {{0, 0}, {1, 1}, {2, 0}});
    spline.recalculate();
    EXPECT_EQ(spline.keys[0]->tangent, 1.0f);
    EXPECT_EQ(spline.keys[1]->tangent, 0.0f);
    EXPECT_EQ(spline.keys[2]->tangent, -1.0f);

    // Uneven intervals: each difference is weighted by the other interval.
    setKeys(spline, {{0, 0}, {1, 2}, {4, 8}});
    spline.recalculate();
    // The intervals are 1 and 3, so the tangent is (6 * 1 + 2 * 3) / 4 = 3. The shorter interval's
    // difference gets the larger weight.
    EXPECT_FLOAT_EQ(spline.keys[1]->tangent, ((8.0f - 2.0f) * 1.0f + (2.0f - 0.0f) * 3.0f) / 4.0f);

    setKeys(spline, {{3, 5}});
    // A leftover value shows that recalculate() writes 0 for a lone key rather than leaving its
    // tangent alone.
    spline.keys[0]->tangent = 9.0f;
    spline.recalculate();
    EXPECT_EQ(spline.keys[0]->tangent, 0.0f);
}

// Keys may share a time. Key 2 has a zero interval on both sides, so the weighted tangent formula
// would divide by zero, and a NaN there would spread into the range and the sampled values.
TEST(Spline, KeysStackedAtOneTimeKeepFiniteTangents) {
    Spline spline;
    setKeys(spline, {{0, 0}, {1, 3}, {1, 5}, {1, 2}, {2, 0}});
    spline.recalculate();
    for (const Spline::Key* key : spline.keys)
        EXPECT_TRUE(std::isfinite(key->tangent)) << key->time << " " << key->value;
    EXPECT_EQ(spline.keys[2]->tangent, 0.0f); // dtp + dtn is 0
    EXPECT_TRUE(std::isfinite(spline.maxValue) && std::isfinite(spline.minValue));
    // The step 0.125 is exact in binary, so the loop lands on 1.0, where the keys are stacked, and
    // also covers times before the first and after the last key.
    for (float t = -0.5f; t <= 2.5f; t += 0.125f)
        EXPECT_TRUE(std::isfinite(spline.getSplineValue(t))) << t;
}

// Both ways of making a key must leave its tangent at 0, since types other than "smooth" may
// sample the tangent without recalculate() ever having set it.
TEST(Spline, NewKeyHasNoTangent) {
    Spline::Key* key = new Spline::Key;
    EXPECT_EQ(key->time, 0.0f);
    EXPECT_EQ(key->value, 0.0f);
    EXPECT_EQ(key->tangent, 0.0f);
    delete key;
    const Spline::Key braced{1.0f, 2.0f};
    EXPECT_EQ(braced.tangent, 0.0f);
}

// For a type name that recalculate() does not know, tangents set by hand survive and shape the
// Hermite curve. In the sum below, the cubic term cancels to 0 and the square term is -2 * 0.25,
// leaving 1.5 - 0.5 = 1.
TEST(Spline, OtherTypesKeepTheirTangents) {
    Spline spline;
    spline.type = "hermite";
    setKeys(spline, {{0, 0}, {1, 1}});
    spline.keys[0]->tangent = 3.0f;
    spline.keys[1]->tangent = -1.0f;
    spline.recalculate();
    EXPECT_EQ(spline.keys[0]->tangent, 3.0f);
    EXPECT_EQ(spline.keys[1]->tangent, -1.0f);
    // s = 0.5: 0 + 1.5 + (3 - 6 + 1) * 0.25 + (-2 + 3 - 1) * 0.125
    EXPECT_FLOAT_EQ(spline.getSplineValue(0.5f), 1.0f);
}

// For these types the range comes from the key values, and absMax is the larger magnitude of the
// two limits: -3 and 2 give 3. Without keys all three must be 0, not the start values of a minimum
// and maximum search.
TEST(Spline, DisplayRange) {
    struct RangeCase {
        const char* type;
        std::vector<std::pair<float, float>> keys;
        float minValue, maxValue, absMax;
    };
    const RangeCase cases[] = {
        {"linear", {{0, -3}, {1, 2}}, -3, 2, 3},
        {"square", {{0, 1}, {1, 4}, {2, -2}}, -2, 4, 4},
        {"bezier", {{0, 0.5f}}, 0.5f, 0.5f, 0.5f},
        {"linear", {}, 0, 0, 0},
        {"smooth", {}, 0, 0, 0},
    };
    for (const RangeCase& c : cases) {
        Spline spline;
        spline.type = c.type;
        for (const auto& tv : c.keys)
            spline.keys.push_back(new Spline::Key{tv.first, tv.second});
        spline.recalculate();
        EXPECT_EQ(spline.minValue, c.minValue) << c.type;
        EXPECT_EQ(spline.maxValue, c.maxValue) << c.type;
        EXPECT_EQ(spline.absMax, c.absMax) << c.type;
    }
}

// The smooth range must cover the drawn curve, overshoot included, and every key.
TEST(Spline, SmoothRangeHoldsTheWholeCurve) {
    // The sets cover a plain peak, close keys beside a wide gap that make the curve overshoot,
    // steep changes of sign, and a flat curve whose range has no height.
    const std::vector<std::vector<std::pair<float, float>>> keySets = {
        {{0, 0}, {1, 1}, {2, 0}},
        {{0, 0}, {1, 10}, {1.2f, 0}, {5, 3}},
        {{0, -4}, {0.1f, 4}, {3, 4}, {3.5f, -8}, {4, 0}},
        {{0, 1}, {1, 1}, {2, 1}},
    };
    for (const auto& keys : keySets) {
        Spline spline;
        for (const auto& tv : keys)
            spline.keys.push_back(new Spline::Key{tv.first, tv.second});
        spline.recalculate();
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        // Steps of 1/1024 are exact in float at these magnitudes, so the sample times do not
        // drift.
        for (float t = keys.front().first; t <= keys.back().first; t += 1.0f / 1024) {
            const float v = spline.getSplineValue(t);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (const auto& tv : keys) {
            EXPECT_LE(spline.minValue, tv.second);
            EXPECT_GE(spline.maxValue, tv.second);
        }
        // Key values are compared without slack, but sampled values carry rounding. The wider 0.01
        // tolerance below also allows for a peak that falls between two samples.
        const float slack = 1e-4f * (1.0f + spline.absMax);
        EXPECT_LE(spline.minValue, lo + slack) << keys.size();
        EXPECT_GE(spline.maxValue, hi - slack) << keys.size();
        EXPECT_NEAR(spline.minValue, lo, 0.01f * (1.0f + spline.absMax)) << "range no wider than the curve";
        EXPECT_NEAR(spline.maxValue, hi, 0.01f * (1.0f + spline.absMax)) << "range no wider than the curve";
        EXPECT_EQ(spline.absMax, std::max(std::fabs(spline.minValue), std::fabs(spline.maxValue)));
    }
}

// recalculate() leaves the key order as given, so callers must keep keys sorted by time. Sorted,
// these keys would give 15 at time 1.5.
TEST(Spline, UnsortedKeysAreNotRepaired) {
    Spline spline;
    spline.type = "linear";
    setKeys(spline, {{0, 0}, {2, 20}, {1, 10}});
    spline.recalculate();
    EXPECT_EQ(spline.keys[1]->time, 2.0f);
    // Largest index with a time below 1.5 is the last key: the value is held.
    EXPECT_EQ(spline.getSplineValue(1.5f), 10.0f);
}

// No recalculate() is needed, as a linear spline does not read tangents. The value at time 1 is 8
// * 1 / 4 = 2, passed along with the time and the spline's name.
TEST(Spline, UpdateHandsTheValueToTheCallback) {
    Spline spline;
    spline.name = "alpha";
    spline.type = "linear";
    setKeys(spline, {{0, 0}, {4, 8}});
    Recorder recorder;
    spline.update(&recorder, 1.0f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"spline 1 alpha 2"}));
}

TEST(Spline, Defaults) {
    const Spline spline;
    EXPECT_EQ(spline.name, "new");
    EXPECT_EQ(spline.type, "smooth");
    EXPECT_TRUE(spline.keys.empty());
    EXPECT_EQ(spline.timeoffset, 0.0f);
    EXPECT_EQ(spline.valueoffset, 0.0f);
    EXPECT_EQ(spline.valuescale, 1.0f);
    EXPECT_EQ(spline.timescale, 1.0f);
}

// Sampling needs at least one key; unlike recalculate(), which accepts an empty list,
// getSplineValue() stops the program.
TEST(SplineDeathTest, KeylessSplineIsAProgrammingError) {
    // The threadsafe style runs the dying statement in a freshly started test process instead of a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Spline spline;
    EXPECT_DEATH(spline.getSplineValue(0.0f), "Assertion failed: !keys.empty\\(\\)");
}
