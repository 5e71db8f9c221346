#include "tn_frameclock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace FC = Tolvenhark::FrameClock;

TEST(FrameClock, MusicTimeIsASignedTickDifference) {
    EXPECT_FLOAT_EQ(FC::musicTime(5000, 2000), 3.0f);
    EXPECT_FLOAT_EQ(FC::musicTime(1000, 3000), -2.0f); // a seek before the stream's start
    // Across the wrap of the 32-bit tick counter.
    EXPECT_FLOAT_EQ(FC::musicTime(500u, FC::startTicksFor(0xFFFFFF00u, 100)),
                    (500.0f + 0x100 + 100) / 1000.0f);
    EXPECT_EQ(FC::startTicksFor(10000, 3200), 6800);
}

TEST(FrameClock, DumpStepsFromItsOwnPreviousValue) {
    // 10 frames per second, every third written: a thirtieth of a second per frame.
    float time = 0.0f;
    for (int i = 0; i < 30; ++i)
        time = FC::dumpTime(time, 10, 1, 3);
    EXPECT_NEAR(time, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(FC::dumpTime(12.0f, 25, 1, 1), 12.04f);
    EXPECT_FLOAT_EQ(FC::dumpTime(0.0f, 30000, 1001, 1), static_cast<float>(1001.0 / 30000.0));
}

TEST(FrameClock, ADumpStepTooSmallForTheClockIsTold) {
    struct Case {
        float time;
        int rate, base, skip;
        bool advances;
    };
    const Case kCases[] = {
        {0.0f, 2147483647, 1, 1, true},   // at 0 any step shows
        {1.0f, 2147483647, 1, 1, false},  // 4.7e-10 s is far below the spacing at 1 s
        {1.0f, 25, 1, 2147483647, false}, // so is a frame split over two billion skips
        {1.0f, 8388608, 1, 1, true},      // 1.2e-7 s: the float spacing at 1 s
        {1.0f, 16777216, 1, 1, false},    // exactly half of it rounds back to 1
        {3600.0f, 60, 1, 1, true},        // an hour into a 60 fps dump
        {-3600.0f, 100000, 1, 1, false},  // a start far before 0 counts by its size
        {1e30f, 1, 2147483647, 1, false}, // nothing moves a clock this far out
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FC::dumpStepAdvances(c.time, c.rate, c.base, c.skip), c.advances)
            << c.time << " " << c.rate << "/" << c.base << "/" << c.skip;
        if (c.time >= 0.0f) {
            EXPECT_EQ(FC::dumpTime(c.time, c.rate, c.base, c.skip) > c.time, c.advances);
        }
    }
}

TEST(FrameClock, SmoothedFrameTimeKeepsItsWeights) {
    EXPECT_EQ(FC::smoothFrameTime(0.0f, 1.0f), 0.0099999905f);
    EXPECT_EQ(FC::smoothFrameTime(1.0f, 0.0f), 0.99f);
    float average = 0.0f;
    for (int i = 0; i < 2000; ++i)
        average = FC::smoothFrameTime(average, 0.02f);
    EXPECT_NEAR(average, 0.02f, 1e-5f);
}

TEST(FrameClock, OneTimeUpdatePerHudPixelOfTime) {
    EXPECT_FALSE(FC::timeUpdateDue(1100, 1000, 0.1f));
    EXPECT_TRUE(FC::timeUpdateDue(1101, 1000, 0.1f));
    EXPECT_TRUE(FC::timeUpdateDue(1, 0, 0.0f));
}

TEST(FrameClock, RateRingStartsWithZerosAndHoldsThirtyTwo) {
    FC::RateRing ring;
    EXPECT_FLOAT_EQ(ring.mean(), 0.0f);
    ring.add(64.0f);
    EXPECT_FLOAT_EQ(ring.mean(), 2.0f);
    for (int i = 1; i < 32; ++i)
        ring.add(64.0f);
    EXPECT_FLOAT_EQ(ring.mean(), 64.0f);
    // The oldest slot goes first, forever.
    for (int i = 0; i < 1000; ++i)
        ring.add(32.0f);
    EXPECT_FLOAT_EQ(ring.mean(), 32.0f);
    ring.add(64.0f);
    EXPECT_FLOAT_EQ(ring.mean(), 33.0f);

    EXPECT_FLOAT_EQ(FC::shownRate(ring, 5.1f, 5.0f), 0.0f) << "right after a seek no rate is shown";
    EXPECT_FLOAT_EQ(FC::shownRate(ring, 5.2f, 5.0f), 33.0f);
}

TEST(FrameClock, LoadingCountsWith33EffectsAndA40EffectScript) {
    const int bound = 33;
    const int scripted = 40;
    EXPECT_EQ(FC::loadingPercentText(0, bound), "0.000000");
    EXPECT_EQ(FC::loadingPercentText(32, bound), "0.969697");
    EXPECT_EQ(FC::decimalText(scripted), "40");
    EXPECT_FLOAT_EQ(FC::loadingProgress(0, scripted), 0.0f);
    EXPECT_FLOAT_EQ(FC::loadingProgress(32, scripted), 0.8f);
    EXPECT_FLOAT_EQ(FC::loadingBarFraction(0, bound), 0.0f);
    EXPECT_FLOAT_EQ(FC::loadingBarFraction(1, bound), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(FC::loadingBarFraction(32, bound), 1.0f);
}

TEST(FrameClock, LoadingCountsNeverDivideByZero) {
    EXPECT_FLOAT_EQ(FC::loadingBarFraction(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(FC::loadingProgress(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(FC::loadingProgress(5, 0), 1.0f);
    EXPECT_EQ(FC::loadingPercentText(0, 1), "0.000000");
}
