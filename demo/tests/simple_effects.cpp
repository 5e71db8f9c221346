/*
 * Checks small pieces of the clear, flash, blood and overlay effects with plain calls and numbers,
 * drawing nothing. Text triggers and spline values go in by name, and the members they should
 * change are read back, along with names in the wrong case that must change nothing. The strip
 * heights come from a static function of strip index and progress.
 */
#include "blood.h"
#include "clear.h"
#include "flash.h"
#include "overlay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ColorCase {
    const char* value;
    float r, g, b;
};

// Pieces of three characters each; strtol stops at the first non-digit, accepts
// leading blanks and a sign; a piece past the end of a short value is 0.
const ColorCase kColors[] = {
    {"255128000", 1.0f, 128 / 255.0f, 0.0f},
    {"000000000", 0, 0, 0},
    {"999999999", 999 / 255.0f, 999 / 255.0f, 999 / 255.0f},
    {"2551280", 1.0f, 128 / 255.0f, 0.0f},
    {"25512", 1.0f, 12 / 255.0f, 0.0f},
    {"2", 2 / 255.0f, 0, 0},
    {"", 0, 0, 0},
    {" 12-05+07", 12 / 255.0f, -5 / 255.0f, 7 / 255.0f},
    {"abc255x1y", 0, 1.0f, 0},
};

TEST(Clear, ColorTriggerPieces) {
    for (const ColorCase& c : kColors) {
        // A fresh object for each row keeps one row's colour from passing as the next one's
        // result.
        Clear clear;
        clear.executeTrigger(0.0f, "color", c.value);
        EXPECT_FLOAT_EQ(c.r, clear.mR) << c.value;
        EXPECT_FLOAT_EQ(c.g, clear.mG) << c.value;
        EXPECT_FLOAT_EQ(c.b, clear.mB) << c.value;
    }
}

TEST(Clear, OtherTriggerNamesAreIgnored) {
    Clear clear;
    clear.executeTrigger(0.0f, "Color", "255255255");
    clear.executeTrigger(0.0f, "colour", "255255255");
    EXPECT_EQ(0.0f, clear.mR + clear.mG + clear.mB);
}

TEST(Flash, ComponentTriggers) {
    Flash flash;
    EXPECT_EQ(0.0f, flash.red + flash.green + flash.blue);
    flash.executeTrigger(0.0f, "r", "0.25");
    flash.executeTrigger(0.0f, "g", "1e-1");
    // Text without a number reads as 0, while "1e-1" above is taken in exponent form as 0.1.
    flash.executeTrigger(0.0f, "b", "x");
    flash.executeTrigger(0.0f, "R", "1");
    EXPECT_FLOAT_EQ(0.25f, flash.red);
    EXPECT_FLOAT_EQ(0.1f, flash.green);
    EXPECT_FLOAT_EQ(0.0f, flash.blue);
}

TEST(Flash, ValuesBeyondFloatAreHeldAtInfinity) {
    Flash flash;
    // 1e300 fits a double but not a float, so the value expected after narrowing is infinity with
    // the sign kept.
    flash.executeTrigger(0.0f, "r", "1e300");
    flash.executeTrigger(0.0f, "g", "-1e300");
    EXPECT_EQ(HUGE_VALF, flash.red);
    EXPECT_EQ(-HUGE_VALF, flash.green);
}

TEST(Blood, StripHeights) {
    for (int i = 0; i < Blood::kStrips; ++i) EXPECT_EQ(0.0f, Blood::stripHeight(i, 0.0f)) << i;
    for (int i = 0; i <= 5; ++i) EXPECT_FLOAT_EQ(0.5f, Blood::stripHeight(i, 1.0f)) << i;
    // 0.22 is 0.6 x (1 - 19 / 30); the same rate gives strip 5 0.6 x 25 / 30 = 0.5, exactly the
    // cap.
    EXPECT_NEAR(0.22f, Blood::stripHeight(19, 1.0f), 1e-6f);
    // Strip i starts to grow once progress passes i / 30.
    EXPECT_EQ(0.0f, Blood::stripHeight(15, 0.5f));
    EXPECT_GT(Blood::stripHeight(14, 0.5f), 0.0f);
    // Progress runs on to 2 to show that the cap of 0.5 still holds past the end.
    for (float p = 0.0f; p <= 2.0f; p += 0.125f)
        for (int i = 0; i < Blood::kStrips; ++i) EXPECT_LE(Blood::stripHeight(i, p), 0.5f);
}

TEST(Overlay, AlphaSplineInHundredths) {
    Overlay overlay;
    EXPECT_EQ(1.0f, overlay.alpha);
    overlay.updateSpline(0.0f, "alpha", 25.0f);
    EXPECT_FLOAT_EQ(0.25f, overlay.alpha);
    overlay.updateSpline(0.0f, "Alpha", 80.0f);
    EXPECT_FLOAT_EQ(0.25f, overlay.alpha);
}

} // namespace
