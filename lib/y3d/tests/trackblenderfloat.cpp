#include "y3d_trackblenderfloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using y3d::TrackBlenderFloat;
using Key = TrackBlenderFloat::Key;

namespace {

Key key(float t, float v, float leftT, float leftV, float rightT, float rightV) {
    Key k;
    k.mLeftTime = leftT;
    k.mLeftValue = leftV;
    k.mTime = t;
    k.mValue = v;
    k.mRightTime = rightT;
    k.mRightValue = rightV;
    return k;
}

// A point with its handles one time unit out on the straight line of slope 10.
Key linearKey(float t, float v) {
    return key(t, v, t - 1, v - 10, t + 1, v + 10);
}

TrackBlenderFloat channel(int interpolation, int extrapolation, std::vector<Key> keys) {
    TrackBlenderFloat c;
    c.mInterpolation = interpolation;
    c.mExtrapolation = extrapolation;
    c.mKeys = std::move(keys);
    return c;
}

// The value at t and whatever it printed.
float evaluate(const TrackBlenderFloat& c, float t, std::string* printed) {
    testing::internal::CaptureStdout();
    const float value = c.getValue(t);
    std::fflush(stdout);
    *printed = testing::internal::GetCapturedStdout();
    return value;
}

// Writes the channel as a chunk and loads it back the way a track does.
TrackBlenderFloat reloaded(const TrackBlenderFloat& c) {
    ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
    c.writeChunk(writer, 0xFB10);
    const std::vector<unsigned char>& data = writer.getData();
    ChunkLib::ReadBuffer reader(data.data(), static_cast<unsigned>(data.size()), 1);
    TrackBlenderFloat back;
    if (reader.openChunk() == 0xFB10) {
        back.loadKeys(reader);
    }
    return back;
}

} // namespace

TEST(TrackBlenderFloat, WithoutKeysTheBaseAndWithOneConstantKeyThatKey) {
    TrackBlenderFloat c;
    c.mBaseValue = 4.5f;
    TrackBlenderFloat one = channel(1, 0, {linearKey(3, 7)});
    one.mBaseValue = 99.0f;
    for (float t : {-1e9f, -1.0f, 0.0f, 3.0f, 5.0f, 1e9f}) {
        EXPECT_EQ(c.getValue(t), 4.5f) << t;
        EXPECT_EQ(one.getValue(t), 7.0f) << t;
    }
}

struct EvalCase {
    int extrapolation;
    float time;
    float expected;
    bool message; // the out-of-segment message is printed
};

TEST(TrackBlenderFloat, LinearKeysUnderEachExtrapolationMode) {
    const EvalCase cases[] = {
        // constant
        {0, 2.5f, 25, false},
        {0, 0, 0, false},
        {0, 10, 100, false},
        {0, -5, 0, false},
        {0, 15, 100, false},
        // extrapolated along the outer handles (slope 10)
        {1, -2, -20, false},
        {1, 12, 120, false},
        {1, 10, 100, false},
        // cyclic
        {2, 12.5f, 25, false},
        {2, -2.5f, 75, false},
        {2, 10, 0, false},
        {2, 20, 0, false},
        {2, -10, 0, false},
        {2, -30, 0, false},
        {2, -0.0001f, 100, false},
        // cyclic with offset
        {3, 12.5f, 125, false},
        {3, -2.5f, -25, false},
        {3, 10, 100, false},
        {3, -10, -100, false},
        {3, 20, 200, false},
        // any other mode: the time is used as it is, against the end segments
        {7, 12, 120, true},
        {7, -1, -10, true},
    };
    for (const EvalCase& c : cases) {
        const TrackBlenderFloat track = channel(1, c.extrapolation, {linearKey(0, 0), linearKey(10, 100)});
        std::string printed;
        EXPECT_NEAR(evaluate(track, c.time, &printed), c.expected, 1e-3)
            << "mode " << c.extrapolation << " at " << c.time;
        EXPECT_EQ(!printed.empty(), c.message)
            << "mode " << c.extrapolation << " at " << c.time << ": " << printed;
    }
    std::string printed;
    evaluate(channel(1, 7, {linearKey(0, 0), linearKey(10, 100)}), 12, &printed);
    EXPECT_EQ(printed, "error (0.000000,10.000000),12.000000!\n");
}

TEST(TrackBlenderFloat, ExtrapolationAlongTheOuterHandle) {
    // The first key at (0, 5) with its left handle at (-1, 3).
    const std::vector<Key> keys = {key(0, 5, -1, 3, 1, 7), key(4, 9, 3, 9, 5, 9)};
    EXPECT_FLOAT_EQ(channel(2, 1, keys).getValue(-2), 1.0f);
    EXPECT_FLOAT_EQ(channel(0, 1, keys).getValue(-2), 5.0f);
    EXPECT_FLOAT_EQ(channel(0, 1, keys).getValue(9), 9.0f);
}

TEST(TrackBlenderFloat, OuterHandleAtItsKeysTimeHoldsTheEndValue) {
    const std::vector<Key> keys = {key(0, 5, 0, 3, 1, 7), key(4, 9, 3, 9, 4, 20)};
    for (int interpolation : {1, 2}) {
        const TrackBlenderFloat c = channel(interpolation, 1, keys);
        for (float t : {-100.0f, -1.0f}) {
            EXPECT_EQ(c.getValue(t), 5.0f) << t;
        }
        for (float t : {4.0f, 5.0f, 1e6f}) {
            EXPECT_EQ(c.getValue(t), 9.0f) << t;
        }
    }
}

TEST(TrackBlenderFloat, CyclicModesWithoutAPeriodHoldTheEndValues) {
    const float inf = std::numeric_limits<float>::infinity();
    for (int mode : {2, 3}) {
        // All keys at one time: no period.
        const TrackBlenderFloat flat = channel(1, mode, {linearKey(5, 1), linearKey(5, 2), linearKey(5, 3)});
        EXPECT_EQ(flat.getValue(4), 1.0f) << mode;
        EXPECT_EQ(flat.getValue(5), 3.0f) << mode;
        EXPECT_EQ(flat.getValue(6), 3.0f) << mode;
        // Keys out of order: a negative period. Before the first key is t < 10, after
        // the last is t >= 0.
        const TrackBlenderFloat backwards = channel(1, mode, {linearKey(10, 1), linearKey(0, 2)});
        EXPECT_EQ(backwards.getValue(-1), 1.0f) << mode;
        EXPECT_EQ(backwards.getValue(11), 2.0f) << mode;
        // No whole number of periods to an infinite time.
        const TrackBlenderFloat normal = channel(1, mode, {linearKey(0, 0), linearKey(10, 100)});
        EXPECT_EQ(normal.getValue(-inf), 0.0f) << mode;
        EXPECT_EQ(normal.getValue(inf), 100.0f) << mode;
        // Far out, but still a finite count of periods (more than an int holds).
        EXPECT_TRUE(std::isfinite(normal.getValue(1e30f))) << mode;
        // One key: its value for every time.
        EXPECT_EQ(channel(1, mode, {linearKey(3, 8)}).getValue(-50), 8.0f) << mode;
        EXPECT_EQ(channel(1, mode, {linearKey(3, 8)}).getValue(50), 8.0f) << mode;
    }
}

TEST(TrackBlenderFloat, BezierWithLinearHandles) {
    const TrackBlenderFloat c = channel(2, 0, {key(0, 0, -1, 0, 1, 0), key(3, 10, 2, 10, 4, 10)});
    EXPECT_NEAR(c.getValue(1.5f), 5.0f, 1e-5);
    EXPECT_NEAR(c.getValue(0.0f), 0.0f, 1e-5);
    const TrackBlenderFloat back = reloaded(c);
    ASSERT_EQ(back.mKeys.size(), 2u);
    EXPECT_EQ(back.mKeys[0].mRightTime, 1.0f); // the handles already fit
    EXPECT_EQ(back.mKeys[1].mLeftTime, 2.0f);
    float roots[3];
    EXPECT_EQ(c.solveForTime(c.mKeys[0], c.mKeys[1], 1.5f, roots), 1);
    EXPECT_FLOAT_EQ(roots[0], 0.5f);
}

TEST(TrackBlenderFloat, ConstantInterpolationTakesTheSegmentsFirstKey) {
    const TrackBlenderFloat c = channel(0, 0, {linearKey(0, 1), linearKey(10, 2), linearKey(20, 3)});
    EXPECT_EQ(c.getValue(9.99f), 1.0f);
    EXPECT_EQ(c.getValue(10.0f), 2.0f);
    EXPECT_EQ(channel(9, 0, {linearKey(0, 1), linearKey(10, 2)}).getValue(5), 1.0f);
}

TEST(TrackBlenderFloat, SolveForTime) {
    const TrackBlenderFloat c;
    float roots[3] = {-1, -1, -1};
    const Key still = key(2, 0, 2, 0, 2, 0);
    EXPECT_EQ(c.solveForTime(still, still, 2.0f, roots), 1);
    EXPECT_EQ(roots[0], 0.0f);
    EXPECT_EQ(c.solveForTime(still, still, 3.0f, roots), 0);

    // A time curve that runs out and back: three crossings, one of them on the segment.
    const Key from = key(0, 0, 0, 0, 3, 0);
    const Key to = key(1, 0, -2, 0, 1, 0);
    const int found = c.solveForTime(from, to, 0.5f, roots);
    ASSERT_GE(found, 1);
    for (int i = 0; i < found; ++i) {
        const double u = roots[i];
        const double time = 3 * u * (1 - u) * (1 - u) * 3 + 3 * u * u * (1 - u) * -2 + u * u * u;
        EXPECT_NEAR(time, 0.5, 1e-4) << i;
        EXPECT_GE(u, -1e-6);
        EXPECT_LE(u, 1.000001);
    }
    // Beyond the curve's reach: nothing.
    EXPECT_EQ(c.solveForTime(key(0, 0, 0, 0, 0, 0), key(1, 0, 1, 0, 1, 0), 5.0f, roots), 0);
}

TEST(TrackBlenderFloat, ThreeRealRootsSurviveARatioRoundedPastOne) {
    // y^3 - 3y - 2 = (y - 2)(y + 1)^2: p = -1, q = -1, ratio exactly 1; a hair more
    // must still give the double root instead of no root at all. With q = +1 the
    // roots are mirrored.
    for (double q : {-1.0, -1.0 - 4e-16, 1.0, 1.0 + 4e-16}) {
        double out[3];
        y3d::threeRealRoots(-1.0, q, 0.5, out);
        std::sort(out, out + 3);
        const double sign = q < 0 ? 1.0 : -1.0;
        const double expected[3] = {sign > 0 ? -1.5 : -2.5, sign > 0 ? -1.5 : 0.5, sign > 0 ? 1.5 : 0.5};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], expected[i], 1e-6) << q << " root " << i;
        }
    }
}

TEST(TrackBlenderFloat, SegmentCache) {
    const TrackBlenderFloat c = channel(1, 0, {linearKey(0, 0), linearKey(10, 10), linearKey(20, 40)});
    EXPECT_EQ(c.mLastSegment, -1);
    EXPECT_FLOAT_EQ(c.getValue(5), 5.0f);
    EXPECT_EQ(c.mLastSegment, 0);
    EXPECT_FLOAT_EQ(c.getValue(15), 25.0f);
    EXPECT_EQ(c.mLastSegment, 1);
    EXPECT_FLOAT_EQ(c.getValue(5), 5.0f);
    EXPECT_EQ(c.mLastSegment, 0);

    // A remembered segment beyond the keys (left over from longer keys) is caught.
    c.mLastSegment = 57;
    EXPECT_FLOAT_EQ(c.getValue(15), 25.0f);
    EXPECT_EQ(c.mLastSegment, 1);

    // The search settles on the first or last segment outside the keys.
    const TrackBlenderFloat wild = channel(1, 7, {linearKey(0, 0), linearKey(10, 10), linearKey(20, 40)});
    std::string printed;
    evaluate(wild, -5, &printed);
    EXPECT_EQ(wild.mLastSegment, 0);
    evaluate(wild, 25, &printed);
    EXPECT_EQ(wild.mLastSegment, 1);

    // Many keys, walked forward frame by frame and then at random: always the right segment.
    std::vector<Key> many;
    for (int i = 0; i < 100; ++i) {
        many.push_back(linearKey(static_cast<float>(i), static_cast<float>(i * i)));
    }
    const TrackBlenderFloat big = channel(1, 0, many);
    for (float t = 0.0f; t < 99.0f; t += 0.37f) {
        const int i = static_cast<int>(t);
        const float expected = static_cast<float>(i * i + (t - i) * (2 * i + 1));
        ASSERT_NEAR(big.getValue(t), expected, 1e-2) << t;
        ASSERT_EQ(big.mLastSegment, i) << t;
    }
    for (float t : {50.5f, 3.25f, 97.0f, 0.0f, 98.999f}) {
        big.getValue(t);
        EXPECT_EQ(big.mLastSegment, static_cast<int>(t)) << t;
    }
}

TEST(TrackBlenderFloat, LoadShortensOverlappingBezierHandles) {
    const std::vector<Key> overlapping = {key(0, 0, -1, 0, 8, 4), key(10, 10, 2, 6, 11, 10)};
    const TrackBlenderFloat bezier = reloaded(channel(2, 0, overlapping));
    ASSERT_EQ(bezier.mKeys.size(), 2u);
    // |h1.t| + |h2.t| = 16 > 10: both handles scaled by 10 / 16.
    EXPECT_FLOAT_EQ(bezier.mKeys[0].mRightTime, 5.0f);
    EXPECT_FLOAT_EQ(bezier.mKeys[0].mRightValue, 2.5f);
    EXPECT_FLOAT_EQ(bezier.mKeys[1].mLeftTime, 5.0f);
    EXPECT_FLOAT_EQ(bezier.mKeys[1].mLeftValue, 7.5f);
    EXPECT_EQ(bezier.mKeys[0].mLeftTime, -1.0f); // outer handles are no pair's
    EXPECT_EQ(bezier.mKeys[1].mRightTime, 11.0f);

    for (int interpolation : {0, 1}) {
        const TrackBlenderFloat kept = reloaded(channel(interpolation, 0, overlapping));
        EXPECT_EQ(kept.mKeys[0].mRightTime, 8.0f) << interpolation;
        EXPECT_EQ(kept.mKeys[1].mLeftTime, 2.0f) << interpolation;
    }
    // Handles at their points (s = 0) stay.
    const TrackBlenderFloat still = reloaded(channel(2, 0, {key(0, 0, 0, 0, 0, 0), key(0, 1, 0, 1, 0, 1)}));
    EXPECT_EQ(still.mKeys[0].mRightTime, 0.0f);
    EXPECT_EQ(still.mKeys[1].mLeftTime, 0.0f);
}

namespace {

ChunkLib::ReadBuffer openChannel(std::vector<unsigned char>& bytes, unsigned payload) {
    bytes = {'Y', '3', 'D', 'F', 0, 4, 0x10, 0xFB};
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(payload >> (8 * i)));
    }
    bytes.push_back(1);
    bytes.push_back(2);
    for (unsigned i = 2; i < payload; ++i) {
        bytes.push_back(0);
    }
    ChunkLib::ReadBuffer reader(bytes.data(), static_cast<unsigned>(bytes.size()), 1);
    reader.openChunk();
    return reader;
}

} // namespace

TEST(TrackBlenderFloat, KeyCountFromThePayload) {
    struct Case {
        unsigned payload;
        size_t keys;
        int interpolation;
        int extrapolation;
    };
    const Case cases[] = {
        {2 + 24 + 23, 1, 1, 2}, {2 + 48, 2, 1, 2}, {2, 0, 1, 2}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes;
        ChunkLib::ReadBuffer reader = openChannel(bytes, c.payload);
        if (c.payload < 2) {
            bytes.resize(12 + c.payload); // the mode bytes are really missing
            reader = ChunkLib::ReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()), 1);
            reader.openChunk();
        }
        TrackBlenderFloat channel;
        channel.mKeys.resize(5);
        channel.loadKeys(reader);
        EXPECT_EQ(channel.mKeys.size(), c.keys) << c.payload;
        EXPECT_EQ(channel.mInterpolation, c.interpolation) << c.payload;
        EXPECT_EQ(channel.mExtrapolation, c.extrapolation) << c.payload;
    }
}

TEST(TrackBlenderFloat, WriteChunk) {
    ChunkLib::WriteBuffer empty("Y3DF", 0, 4, 1);
    TrackBlenderFloat().writeChunk(empty, 0xFB00);
    EXPECT_EQ(empty.getData().size(), 6u);

    TrackBlenderFloat c = channel(0x102, 0x203, {key(1, 2, 3, 4, 5, 6)});
    const TrackBlenderFloat back = reloaded(c);
    EXPECT_EQ(back.mInterpolation, 2); // each mode is written as its low byte
    EXPECT_EQ(back.mExtrapolation, 3);
    ASSERT_EQ(back.mKeys.size(), 1u);
    const Key& k = back.mKeys[0];
    EXPECT_EQ(k.mLeftTime, 3.0f);
    EXPECT_EQ(k.mLeftValue, 4.0f);
    EXPECT_EQ(k.mTime, 1.0f);
    EXPECT_EQ(k.mValue, 2.0f);
    EXPECT_EQ(k.mRightTime, 5.0f);
    EXPECT_EQ(k.mRightValue, 6.0f);
}

TEST(TrackBlenderFloat, CubeRoot) {
    EXPECT_EQ(Sqrt3d(0.0), 0.0);
    EXPECT_NEAR(Sqrt3d(27.0), 3.0, 1e-12);
    EXPECT_NEAR(Sqrt3d(-8.0), -2.0, 1e-12);
}
