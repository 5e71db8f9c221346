#include "crashscene.h"
#include "radialblur.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CrashScene, EachCrashAdvancesTheTurnAndStampsItsTime) {
    crashType = 0;
    CrashScene crash;
    // The turn has four values: the fourth crash takes 3 back to 0 and the fifth starts over at 1.
    const int expected[] = {1, 2, 3, 0, 1};
    float at = 1.0f;
    for (int type : expected) {
        crash.executeTrigger(at, "crash", "ignored");
        EXPECT_EQ(type, crashType);
        EXPECT_EQ(at, crash.crashTime);
        at += 2.5f;
    }
    crash.executeTrigger(20.0f, "Crash", "");
    EXPECT_EQ(1, crashType) << "names are compared exactly";
    crashType = 0;
}

// After a seek back to before the crash, the tiles flew further out than
// their full spread (an offset above 1).
TEST(CrashScene, ARestartForgetsTheCrashTimeButKeepsTheSpeedAndTheTurn) {
    crashType = 0;
    CrashScene crash;
    crash.executeTrigger(0.0f, "speed", "2");
    crash.executeTrigger(5.0f, "crash", "");
    EXPECT_FLOAT_EQ(6.0f, CrashScene::tileOffset(2.5f, crash.crashTime, crash.speed));
    crash.resetTriggers();
    EXPECT_EQ(0.0f, crash.crashTime);
    EXPECT_EQ(2.0f, crash.speed);
    EXPECT_EQ(1, crashType);
    for (float t : {0.0f, 0.25f, 2.5f})
        EXPECT_LE(CrashScene::tileOffset(t, crash.crashTime, crash.speed), 1.0f) << t;
    crashType = 0;
}

TEST(CrashScene, SpeedAndColourTriggers) {
    CrashScene crash;
    EXPECT_EQ(0.0f, crash.speed);
    crash.executeTrigger(0, "speed", "2.5");
    EXPECT_EQ(2.5f, crash.speed);
    // 1e99 fits a double but not a float, whose largest value is about 3.4e38.
    crash.executeTrigger(0, "speed", "1e99");
    EXPECT_EQ(HUGE_VALF, crash.speed) << "beyond float is held at infinity";
    crash.executeTrigger(0, "color", "white");
    EXPECT_EQ(1, crash.color);
    // A value other than exactly "white" sets color to 0 instead of keeping the 1 from before.
    crash.executeTrigger(0, "color", "White");
    EXPECT_EQ(0, crash.color);
}

struct OffsetCase {
    float time, crashTime, speed, m;
};
// m is 1 - (time - crashTime) x speed, held at 0 from below but not at 1 from above. With a crash
// at 3 and speed 2, time 3.25 gives 1 - 0.5 = 0.5, and time 2.5 gives 1 + 1 = 2.
const OffsetCase kOffsets[] = {
    {0.0f, 0.0f, 0.0f, 1.0f},   // never crashed: exploded for good
    {37.0f, 0.0f, 0.0f, 1.0f},  //
    {3.0f, 3.0f, 2.0f, 1.0f},   // the moment of the crash
    {3.25f, 3.0f, 2.0f, 0.5f},  // half way back
    {3.5f, 3.0f, 2.0f, 0.0f},   // back in place and gone after 1 / speed
    {9.0f, 3.0f, 2.0f, 0.0f},   //
    {2.5f, 3.0f, 2.0f, 2.0f},   // before the crash (a seek backwards)
    {4.0f, 3.0f, 0.25f, 0.75f}, //
};

TEST(CrashScene, TilesComeBackAtTheSetSpeed) {
    for (const OffsetCase& c : kOffsets)
        EXPECT_FLOAT_EQ(c.m, CrashScene::tileOffset(c.time, c.crashTime, c.speed))
            << c.time << " after a crash at " << c.crashTime << " with speed " << c.speed;
}

struct ZoomCase {
    float falloffspeed, falloffTime, step, lowstep, time, zoom;
};
// In the falloff rows the gain at 1.25 is 1.05 x (1 - 0.25 x 2) = 0.525, so the zoom is 1.525. At
// 1.5 the gain has reached 0, and lowstep takes over with 1.1.
const ZoomCase kZooms[] = {
    {0.0f, 0.0f, 1.05f, 1.0f, 0.0f, 2.05f},   // the defaults
    {0.0f, 0.0f, 1.05f, 1.0f, 50.0f, 2.05f},  // no falloff: the zoom stays
    {0.0f, 0.0f, 0.05f, 0.2f, 3.0f, 1.2f},    // never below 1 + lowstep
    {2.0f, 1.0f, 1.05f, 0.1f, 1.0f, 2.05f},   // the falloff starts at the gain
    {2.0f, 1.0f, 1.05f, 0.1f, 1.25f, 1.525f}, // half way down
    {2.0f, 1.0f, 1.05f, 0.1f, 1.5f, 1.1f},    // down to 1 + lowstep
    {2.0f, 1.0f, 1.05f, 0.1f, 30.0f, 1.1f},   //
};

TEST(RadialBlur, ZoomFallsOffFromTheStepToTheLowStep) {
    for (const ZoomCase& c : kZooms) {
        RadialBlur blur;
        blur.falloffspeed = c.falloffspeed;
        blur.falloffTime = c.falloffTime;
        blur.step = c.step;
        blur.lowstep = c.lowstep;
        EXPECT_FLOAT_EQ(c.zoom, blur.zoom(c.time)) << "at " << c.time << " falloff speed " << c.falloffspeed;
    }
}

TEST(RadialBlur, ARestartForgetsTheFalloffTimeButKeepsTheRates) {
    RadialBlur blur;
    blur.step = 1.05f;
    blur.lowstep = 0.1f;
    blur.executeTrigger(0.0f, "falloffspeed", "2");
    blur.executeTrigger(3.0f, "falloff", "");
    EXPECT_FLOAT_EQ(1.0f + 1.05f * 6.0f, blur.zoom(0.5f)) << "far beyond 1 + step before the falloff";
    blur.resetTriggers();
    EXPECT_EQ(0.0f, blur.falloffTime);
    EXPECT_EQ(2.0f, blur.falloffspeed);
    EXPECT_FLOAT_EQ(2.05f, blur.zoom(0.0f));
    EXPECT_FLOAT_EQ(1.1f, blur.zoom(0.5f));
}

TEST(RadialBlur, TriggersSetTheirFieldsAndFalloffStampsTheTime) {
    RadialBlur blur;
    blur.executeTrigger(0, "amount", "0.5");
    blur.executeTrigger(0, "step", "0.2");
    blur.executeTrigger(0, "lowstep", "0.01");
    blur.executeTrigger(0, "falloffspeed", "4");
    // The time argument is what gets stored; the value 99 has no effect.
    blur.executeTrigger(7.5f, "falloff", "99");
    blur.executeTrigger(0, "Amount", "1");
    EXPECT_EQ(0.5f, blur.amount);
    EXPECT_EQ(0.2f, blur.step);
    EXPECT_EQ(0.01f, blur.lowstep);
    EXPECT_EQ(4.0f, blur.falloffspeed);
    EXPECT_EQ(7.5f, blur.falloffTime);
}

} // namespace
