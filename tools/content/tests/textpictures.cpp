// The pictures the text effects and the picture effects show, as the effects
// sample them.
#include "ct_havrune.h"
#include "ct_textpictures.h"

#include "letters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int alphaAt(const AM::Image& picture, int x, int y) {
    return picture->getData()[(static_cast<size_t>(y) * picture->getWidth() + x) * 4 + 3];
}

// The largest alpha in a rectangle (x0, y0 included, x1, y1 not).
int peak(const AM::Image& picture, int x0, int y0, int x1, int y1) {
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            most = std::max(most, alphaAt(picture, x, y));
    return most;
}

TEST(GlyphStrip, EachListedCellHoldsItsGlyphAndEveryOtherIsBlank) {
    const int width = 2048, height = 32;
    AM::Image strip = Content::makeGlyphStrip(width, height);
    ASSERT_FALSE(strip.isNull());
    ASSERT_EQ(width, strip->getWidth());
    ASSERT_EQ(height, strip->getHeight());
    const double cell = width * Letters::kCellWidth;
    const double glyph = width * Letters::kGlyphWidth;
    // The scroller shows 0.9 of the height: a glyph's ink stays above it, and off
    // the first and last columns of its part of the cell, where filtering reaches.
    const int shown = static_cast<int>(0.9 * height);
    for (int k = 0; k < 102; ++k) {
        const int x0 = static_cast<int>(std::ceil(k * cell));
        const int x1 = static_cast<int>(std::floor(k * cell + glyph));
        if (k < Letters::kGlyphCount) {
            EXPECT_GT(peak(strip, x0 + 1, 0, x1 - 1, shown), 200) << "cell " << k;
            EXPECT_EQ(0, peak(strip, x0, shown, x1, height)) << "cell " << k;
            EXPECT_EQ(0, peak(strip, x0, 0, x0 + 1, height)) << "cell " << k;
            EXPECT_EQ(0, peak(strip, x1 - 1, 0, x1, height)) << "cell " << k;
        } else {
            EXPECT_EQ(0, peak(strip, x0, 0, std::min(width, x1 + 2), height)) << "cell " << k;
        }
    }
    EXPECT_EQ(0, peak(strip, 0, 0, width, 1)) << "the top row meets the bottom one where the strip repeats";
}

TEST(GreetsPicture, EveryRowShowsItsNameInItsMiddleAndLeavesItsEdgesClear) {
    AM::Image greets = Content::makeGreetsPicture();
    ASSERT_FALSE(greets.isNull());
    ASSERT_EQ(2048, greets->getWidth());
    ASSERT_EQ(512, greets->getHeight());
    for (int row = 0; row < Letters::kGreetCount; ++row) {
        const int top = row * 32;
        // The greetings show a row inset by 0.0017 of the height at both edges.
        EXPECT_EQ(0, peak(greets, 0, top, 2048, top + 2)) << row;
        EXPECT_EQ(0, peak(greets, 0, top + 30, 2048, top + 32)) << row;
        EXPECT_EQ(255, peak(greets, 1000, top, 1048, top + 32)) << Letters::kGreets[row];
        // Names are short: even the size the script gives them shows the whole name.
        EXPECT_EQ(0, peak(greets, 0, top, 1024 - 200, top + 32)) << Letters::kGreets[row];
        EXPECT_EQ(0, peak(greets, 1024 + 200, top, 2048, top + 32)) << Letters::kGreets[row];
    }
}

TEST(Logos, BothFitTheMiddleOfTheWindow) {
    for (bool ghost : {false, true}) {
        AM::Image logo = ghost ? Content::makeGhostLogo() : Content::makeLogo();
        ASSERT_FALSE(logo.isNull());
        ASSERT_EQ(1024, logo->getWidth());
        ASSERT_EQ(256, logo->getHeight());
        // The 800 x 600 window shows columns 112 to 911 of it.
        EXPECT_EQ(0, peak(logo, 0, 0, 112, 256)) << ghost;
        EXPECT_EQ(0, peak(logo, 912, 0, 1024, 256)) << ghost;
        EXPECT_EQ(0, peak(logo, 0, 0, 1024, 1)) << ghost;
        EXPECT_EQ(0, peak(logo, 0, 255, 1024, 256)) << ghost;
        EXPECT_GT(peak(logo, 400, 60, 624, 140), 180) << ghost;
    }
    EXPECT_LE(peak(Content::makeGhostLogo(), 0, 0, 1024, 256), 205) << "the ghost is never opaque";
}

TEST(Havrune, AFourToOneStripWithNoEdges) {
    AM::Image strip = Content::makeHavrune(512);
    ASSERT_EQ(512, strip->getWidth());
    ASSERT_EQ(128, strip->getHeight());
    EXPECT_EQ(0, peak(strip, 0, 0, 512, 1));
    EXPECT_EQ(0, peak(strip, 0, 127, 512, 128));
    EXPECT_EQ(0, peak(strip, 0, 0, 1, 128));
    EXPECT_EQ(0, peak(strip, 511, 0, 512, 128));
    EXPECT_GT(peak(strip, 200, 30, 312, 98), 240) << "runes in the middle";
    // The quad reaches a tenth beyond the screen at the top and the bottom.
    EXPECT_LT(peak(strip, 0, 0, 512, 12), 64);
}

} // namespace
