/*
 * Checks the text effects through their calculations alone: which cell of the glyph strip a byte
 * uses, how the scroller's glyphs are sized, faded and spaced in depth, and how much of the
 * loading line is shown. Most cases call static functions with chosen times and progress values.
 * The rest send splines or triggers to an object and read its members back.
 */
#include "glyphstrip.h"
#include "hypno.h"
#include "loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct CellCase {
    unsigned char byte;
    int cell;
};

// The 52 glyphs in their order; everything else, the space and the capitals
// among it, is the blank cell 86.
const CellCase kCells[] = {
    {'a', 0},  {'m', 12}, {'z', 25},  {'0', 26}, {'9', 35}, {'!', 36}, {'?', 37}, {'@', 38},  {':', 39},
    {';', 40}, {'.', 41}, {',', 42},  {'(', 43}, {')', 44}, {'>', 45}, {'<', 46}, {'-', 47},  {'+', 48},
    {'*', 49}, {'/', 50}, {'\\', 51}, {' ', 86}, {'A', 86}, {'Z', 86}, {0, 86},   {'#', 86},  {'_', 86},
    {'[', 86}, {'~', 86}, {'"', 86},  {127, 86}, {128, 86}, {233, 86}, {255, 86}, {'\n', 86},
};

TEST(GlyphStrip, EveryByteHasItsCell) {
    for (const CellCase& c : kCells) {
        EXPECT_EQ(c.cell, GlyphStrip::cellOf(c.byte)) << static_cast<int>(c.byte);
        // A cell is 10 / 1024 of the strip wide, so 'm' in cell 12 starts at 120 / 1024 and the
        // blank cell 86 at 860 / 1024.
        EXPECT_FLOAT_EQ(c.cell * 0.009765625f, GlyphStrip::cellStart(c.byte)) << static_cast<int>(c.byte);
    }
    EXPECT_FLOAT_EQ(0.83984375f, GlyphStrip::cellStart(' '));
    int listed = 0;
    // Walking through the whole byte range catches a glyph missing from the table above, or a
    // stray byte given a cell of its own.
    for (int b = 0; b < 256; ++b)
        listed += GlyphStrip::cellOf(static_cast<unsigned char>(b)) != 86;
    EXPECT_EQ(52, listed);
}

TEST(Hypno, TheScrollerIs130CharactersOfItsSet) {
    const std::string& text = Hypno::text();
    // Stops the test on a wrong length, as the index 16 below needs a text at least that long.
    ASSERT_EQ(130u, text.size());
    EXPECT_EQ(std::string(16, ' '), text.substr(0, 16));
    EXPECT_NE(' ', text[16]) << "the first glyph after the spaces is number 16";
    for (char c : text)
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '-')
            << "'" << c << "'";
}

TEST(Hypno, WithoutSplinesGlyphsAreOfOneSizeAndHalfToSevenTenthsOpaque) {
    Hypno hypno;
    // The time and index must not matter here: with the default twist the swing drops out and
    // 0.125 remains.
    for (int i = 0; i < 130; i += 7)
        for (float t : {0.0f, 1.3f, 9.0f})
            EXPECT_FLOAT_EQ(0.125f, Hypno::halfSize(i, t, hypno.twist)) << i << " " << t;
    EXPECT_FLOAT_EQ(0.5f, Hypno::opacity(0.0f, hypno.spread, hypno.alpha));
    // The product is the largest 31-bit number scaled to about 1, the top of the random range,
    // where opacity should come just to 0.7.
    EXPECT_LT(Hypno::opacity(2147483647 * 4.656613e-10f, hypno.spread, hypno.alpha), 0.7f + 1e-6f);
    EXPECT_GE(Hypno::opacity(2147483647 * 4.656613e-10f, hypno.spread, hypno.alpha), 0.69f);
}

TEST(Hypno, SplinesAreReadInTenths) {
    Hypno hypno;
    // Spline values are divided by 10, so 5 becomes 0.5; "Twist" with a capital must leave that
    // value alone.
    hypno.updateSpline(0, "twist", 5.0f);
    hypno.updateSpline(0, "spread", 2.0f);
    hypno.updateSpline(0, "alpha", -4.0f);
    hypno.updateSpline(0, "Twist", 90.0f);
    EXPECT_FLOAT_EQ(0.5f, hypno.twist);
    EXPECT_FLOAT_EQ(0.2f, hypno.spread);
    EXPECT_FLOAT_EQ(-0.4f, hypno.alpha);
    // The size swings by a fifth of the twist about a fifteenth of it.
    EXPECT_FLOAT_EQ(0.125f + 0.5f * (std::sin(100.0f * 3 + 4.0f * 2.0f) / 5.0f + 0.06666667f),
                    Hypno::halfSize(3, 2.0f, hypno.twist));
    // Worked out, this is 0.1 + 0.5 - 0.14 - 0.2 = 0.26.
    EXPECT_FLOAT_EQ(0.2f * 0.5f + 0.5f - 0.14f - 0.2f, Hypno::opacity(0.5f, hypno.spread, hypno.alpha));
}

TEST(Hypno, GlyphIReachesTheFogsStartAtTimeIOverEight) {
    EXPECT_FLOAT_EQ(10.0f, Hypno::distance(0, 0.0f, 0.0f));
    // Glyph 16 arrives at 2 s, glyph 40 at 5 s and glyph 129 at 16.125 s. The tolerance allows for
    // rounding in these larger terms.
    for (int i : {16, 40, 129})
        EXPECT_NEAR(10.0f, Hypno::distance(i, i / 8.0f, 0.0f), 1e-4f) << i;
    // The first glyph that is not a space comes out of the fog's start after 2 s.
    EXPECT_GT(Hypno::distance(16, 1.99f, 0.0f), 10.0f);
    EXPECT_LE(Hypno::distance(16, 2.0f, 0.0f), 10.0f);
    // A last argument of 1 brings the glyph 1.5 nearer.
    EXPECT_FLOAT_EQ(10.0f - 1.5f, Hypno::distance(0, 0.0f, 1.0f));
}

struct ShownCase {
    float progress;
    int shown;
};

// Characters 0 to trunc(39 x progress) of the 29, so the whole line from 28 / 39
// on; a progress that is no number shows what 0 shows.
const ShownCase kShown[] = {
    {0.0f, 1},
    {0.02f, 1},
    {1.0f / 39.0f, 2},
    {0.5f, 20},
    {27.0f / 39.0f, 28},
    {28.0f / 39.0f, 29},
    {0.9f, 29},
    {1.0f, 29},
    {7.5f, 29},
    {-0.3f, 1},
    {std::numeric_limits<float>::quiet_NaN(), 1},
    {std::numeric_limits<float>::infinity(), 1},
    {-std::numeric_limits<float>::infinity(), 1},
    {std::numeric_limits<float>::max(), 29},
};

TEST(Loading, ShowsTheLineCharacterByCharacter) {
    // The text has the 29 characters that the calls below pass as the length.
    ASSERT_EQ("entering yelvaran underground", Loading::text());
    for (const ShownCase& c : kShown)
        EXPECT_EQ(c.shown, Loading::shownCharacters(c.progress, 29)) << c.progress;
}

TEST(Loading, KeepsMaxAndIndexAndIgnoresTheRest) {
    Loading loading;
    EXPECT_EQ(0, loading.max);
    EXPECT_EQ(0, loading.index);
    loading.executeTrigger(0, "max", "40");
    // Reading skips leading blanks and stops at the first character that is no digit, so " 12x"
    // gives 12.
    loading.executeTrigger(0, "index", " 12x");
    loading.executeTrigger(0, "percent", "0.500000");
    loading.executeTrigger(0, "Max", "3");
    EXPECT_EQ(40, loading.max);
    EXPECT_EQ(12, loading.index);
    // A number too large for an int is held at the largest int.
    loading.executeTrigger(0, "max", "99999999999999");
    EXPECT_EQ(2147483647, loading.max);
}

} // namespace
