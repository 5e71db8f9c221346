// The arithmetic of the editing HUD: axis columns, time bars, scrolling, where a
// spline value lands in its row, and the clock text.
#include "tn_hudlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using Tolvenhark::HUDLayout;

// The results fit (time - viewStart) / span * 398 cut to an integer: 5 / 40 * 398 is 49.75 and
// gives 49. Columns count from the axis's own left edge, so a caller adds the axis position
// itself. Times outside the view are not clamped: -1 gives -9.95 and so -9, which makes range
// checks the caller's job.
TEST(HUDLayoutAxis, PlacesTimesByTruncatedColumns) {
    struct Case {
        float time, viewStart, span;
        int column;
    };
    const Case cases[] = {
        {5.0f, 0.0f, 40.0f, 49},     // the red line at time 5: column 110 + 49 = 159
        {100.0f, 80.0f, 40.0f, 199}, // time 100: column 309
        {0.0f, 0.0f, 40.0f, 0},      {40.0f, 0.0f, 40.0f, 398},
        {80.1f, 80.0f, 40.0f, 0},    {-1.0f, 0.0f, 40.0f, -9}, // truncated toward zero, not down
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUDLayout::axisOffset(c.time, c.viewStart, c.span), c.column) << c.time;
}

// The view starts at time minus half the span but never below 0. With span 40, time 5 would give
// -15 and is held at 0, 20 is the turning point, and 33.25 gives 13.25.
TEST(HUDLayoutAxis, ViewKeepsTheTimeInTheMiddleAfterTheFirstHalfSpan) {
    EXPECT_FLOAT_EQ(HUDLayout::viewStartFor(5.0f, 40.0f), 0.0f);
    EXPECT_FLOAT_EQ(HUDLayout::viewStartFor(20.0f, 40.0f), 0.0f);
    EXPECT_FLOAT_EQ(HUDLayout::viewStartFor(100.0f, 40.0f), 80.0f);
    EXPECT_FLOAT_EQ(HUDLayout::viewStartFor(33.25f, 40.0f), 13.25f);
}

// Both ends are cut to the view first and turned into columns after that. An effect that only
// touches an edge of the view, such as 60 to 80 in a view starting at 80, counts as hidden.
TEST(HUDLayoutBar, CutsEffectsToTheAxis) {
    struct Case {
        float start, end;
        bool visible;
        int x0, x1, width;
    };
    const float view = 80.0f;
    const float span = 40.0f;
    // The width is truncated from the uncut difference, not taken as x1 - x0. For 90 to 95 the
    // ends are 99.5 and 149.25, so the width is 49.75 and gives 49, while the two columns are 50
    // apart.
    const Case cases[] = {
        {90.0f, 95.0f, true, 99, 149, 49},    // s' 99.5, t' 149.25
        {70.0f, 100.0f, true, 0, 199, 199},   // starts before the view
        {110.0f, 130.0f, true, 298, 398, 99}, // ends after it: t cut to the span
        {60.0f, 80.0f, false, 0, 0, 0},       // ends at the view's start
        {120.0f, 130.0f, false, 0, 0, 0},     // starts at its end
        {60.0f, 79.0f, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const HUDLayout::Bar bar = HUDLayout::timeBar(c.start, c.end, view, span);
        EXPECT_EQ(bar.visible, c.visible) << c.start;
        // The columns of a hidden bar are left unchecked, so the zeros in those cases are fillers
        // and not a promise about timeBar.
        if (!c.visible)
            continue;
        EXPECT_EQ(bar.x0, c.x0) << c.start;
        EXPECT_EQ(bar.x1, c.x1) << c.start;
        EXPECT_EQ(bar.width, c.width) << c.start;
    }
}

TEST(HUDLayoutScroll, MovesJustEnoughToShowTheRow) {
    struct Case {
        int scroll, top, bottom, expected;
    };
    // The band is 456 rows high. A row below it sets the scroll to bottom - 456, as 748 - 456 =
    // 292; a row above it sets the scroll to its top; a row already in view leaves the scroll
    // alone, as 500 to 548 does at 200.
    const Case cases[] = {
        {0, 0, 12, 0},        {0, 444, 456, 0},     {0, 456, 468, 12}, // bottom onto the band's last row
        {100, 50, 62, 50},    {100, 100, 112, 100}, {0, -12, 0, 0},    // never negative
        {200, 500, 548, 200}, {200, 700, 748, 292},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUDLayout::scrollFor(c.scroll, c.top, c.bottom), c.expected) << c.top << ".." << c.bottom;
}

TEST(HUDLayoutSpline, KeepsEveryValueInsideItsRow) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value, scale;
        int rise;
    };
    // The rise is value / scale * 22, truncated and held between -23 and 22, so 3 / 6 gives 11 and
    // 1.04 gives 22.88 and then 22. The limits are not symmetric: -1e30 stops at -23. A NaN
    // quotient, including infinity over infinity, has to become 0.
    const Case cases[] = {
        {1.0f, 1.0f, 22},    {-1.0f, 1.0f, -22},       {0.5f, 1.0f, 11}, {0.0f, 1.0f, 0},   {3.0f, 6.0f, 11},
        {1e30f, 1.0f, 22},   {-1e30f, 1.0f, -23},      {inf, 1.0f, 22},  {-inf, 1.0f, -23}, {1.04f, 1.0f, 22},
        {-1.04f, 1.0f, -22}, {std::nanf(""), 1.0f, 0}, {1.0f, inf, 0},   {inf, inf, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUDLayout::splineRise(c.value, c.scale), c.rise) << c.value << " / " << c.scale;
}

TEST(HUDLayoutClock, ShowsWrappedMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(HUDLayout::clockText(75.5f), "time : 01:15.500");
    EXPECT_EQ(HUDLayout::clockText(0.0f), "time : 00:00.000");
    // 3605.125 seconds are 60 minutes and 5.125 seconds; the minutes wrap at 60 and no hour is
    // shown.
    EXPECT_EQ(HUDLayout::clockText(3605.125f), "time : 00:05.125");
    EXPECT_EQ(HUDLayout::clockText(std::nanf("")), "time : 00:00.000");
    EXPECT_EQ(HUDLayout::truncate(-2.7f), -2);
    // Converting a float beyond the int range is undefined in C++, so truncate has to handle such
    // values itself. Only the sign of the result is pinned here.
    EXPECT_GT(HUDLayout::truncate(3e38f), 0);
    EXPECT_LT(HUDLayout::truncate(-std::numeric_limits<float>::infinity()), 0);
}

namespace {

// Which repetition's tick each column shows when every repetition is drawn in order.
std::map<int, int> drawnOneByOne(float anchor, float delay, int repeat, float viewStart, float span) {
    std::map<int, int> shown;
    for (int k = 0; k < repeat; ++k) {
        // p is already relative to the view, which is why axisOffset gets 0 as its view start
        // below. Both ends are exclusive, and a NaN p fails both comparisons and draws nothing.
        const float p = anchor + k * delay - viewStart;
        if (p > 0.0f && p < span)
            shown[HUDLayout::axisOffset(p, 0.0f, span)] = k;
    }
    return shown;
}

} // namespace

TEST(HUDLayoutTicks, ShowTheSameRepetitionsAsDrawingEveryOne) {
    struct Case {
        float anchor, delay;
        int repeat;
        float viewStart, span;
    };
    // The cases cover sparse and dense ticks, both directions, and sets that are empty. With delay
    // 0 all 50 repetitions at time 10 share column 99 and only k = 49 remains; an anchor at 0 or
    // 40 lies on an excluded end and shows nothing.
    const Case cases[] = {
        {11.0f, 0.5f, 3, 0.0f, 40.0f},         {0.5f, 0.25f, 300, 0.0f, 40.0f},
        {-5.0f, 0.01f, 5000, 0.0f, 40.0f},     {30.0f, -0.3f, 400, 0.0f, 40.0f},
        {10.0f, 0.0f, 50, 0.0f, 40.0f},        {100.0f, 0.1f, 100, 80.0f, 40.0f},
        {50.0f, -0.001f, 100000, 0.0f, 40.0f}, {0.0f, 1e-6f, 2000000, 0.0f, 40.0f},
        {39.9f, 0.0f, 7, 0.0f, 40.0f},         {40.0f, 0.0f, 7, 0.0f, 40.0f},
        {0.0f, 0.0f, 7, 0.0f, 40.0f},          {5.0f, 1.0f, 0, 0.0f, 40.0f},
        {5.0f, std::nanf(""), 9, 0.0f, 40.0f},
    };
    for (const Case& c : cases) {
        std::map<int, int> shown;
        int calls = 0;
        HUDLayout::visibleTicks(c.anchor, c.delay, c.repeat, c.viewStart, c.span, [&](int k, int column) {
            shown[column] = k;
            ++calls;
        });
        EXPECT_EQ(shown, drawnOneByOne(c.anchor, c.delay, c.repeat, c.viewStart, c.span))
            << c.anchor << " + k x " << c.delay << ", " << c.repeat << " repetitions";
        // The map alone would hide a column reported twice, since the second entry replaces the
        // first. Comparing the number of calls with its size exposes that.
        EXPECT_EQ(calls, static_cast<int>(shown.size())) << "one tick per column";
    }
}

TEST(HUDLayoutTicks, AHugeRepeatCountCostsNoMoreThanTheAxis) {
    const float delays[] = {1e-7f, 0.0f, -1e-7f, 0.25f};
    for (float delay : delays) {
        int calls = 0;
        // Starts at -1 so that the last check fails if no tick is reported.
        int lastColumn = -1;
        HUDLayout::visibleTicks(20.0f, delay, 2000000000, 0.0f, 40.0f, [&](int, int column) {
            ++calls;
            lastColumn = column;
        });
        EXPECT_LE(calls, HUDLayout::kAxisWidth) << delay;
        EXPECT_GE(calls, 1) << delay;
        EXPECT_GE(lastColumn, 0) << delay;
    }
}
