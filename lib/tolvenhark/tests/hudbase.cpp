// The canvas and its bitmap font: unpacking, advances, refusing broken fonts, and
// the four primitives, inside the canvas and past its edges.
#include "support_hud.h"
#include "tn_exception.h"
#include "tn_hudbase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using Tolvenhark::HUDBase;

namespace {

// Gives redraw() a body that only counts its calls, so the event test at the end can tell one
// redraw from several without looking at pixels.
class Canvas : public HUDBase {
public:
    explicit Canvas(AM::ArchiveManager& archives) : HUDBase(archives) {}
    void redraw() override { ++redraws; }
    int redraws = 0;
};

// An odd-sized pattern, so that glyph rows and glyphs start in the middle of bytes.
bool oddPattern(int g, int r, int c) {
    // The bracketed sum is the position of a pixel in an unpadded 5 x 7 font, and each position
    // divisible by 3 is set. Row 0 of glyph 0 has columns 0 and 3; row 0 of glyph 1 starts at
    // position 35 and has columns 1 and 4. Neighbouring rows and glyphs differ, so an unpacker
    // that loses its place by one bit shows up as mismatches.
    return ((g * 7 + r) * 5 + c) % 3 == 0 || (g == 200 && c == 4);
}

// The font is read inside the Canvas constructor, so building one is the whole experiment. An
// empty result means that the font loaded; otherwise the text of the exception comes back for the
// caller to search.
std::string loadError(const std::vector<unsigned char>& font, const std::string& name) {
    hudtest::Assets assets(name, font, 0, 0);
    try {
        Canvas canvas(assets.archives);
    } catch (const Tolvenhark::Exception& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(HUDBaseFont, UnpacksOddSizedGlyphsBitByBit) {
    hudtest::Assets assets("font_odd", hudtest::packFont(5, 7, oddPattern), 0, 0);
    Canvas canvas(assets.archives);
    ASSERT_EQ(canvas.mFontWidth, 5);
    ASSERT_EQ(canvas.mFontHeight, 7);
    int mismatches = 0;
    // mFontData holds one element per pixel, in the order glyph, row, column. Mismatches are
    // counted over all 256 * 35 = 8960 pixels and checked once, so a wrong unpacker gives one
    // failure with a number instead of thousands.
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (canvas.mFontData[(g * 7 + r) * 5 + c] != (oddPattern(g, r, c) ? 1 : 0))
                    ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

// An advance is the index of the rightmost set column plus 3: column 0 gives 3, column 3 gives 6
// and column 7 gives 10. A glyph with no set pixel gets 3, and code 32 is an exception to the rule
// with a fixed 4.
TEST(HUDBaseFont, AdvancesFollowTheRightmostSetColumn) {
    // Code 65: column 0 only; 66: last column; 67: nothing set; 32: full; 200: column 3.
    auto pattern = [](int g, int r, int c) {
        switch (g) {
        case 65:
            // One pixel in a middle row: the advance must come from a search through the rows, not
            // from the top row alone.
            return c == 0 && r == 3;
        case 66:
            return c == 7;
        case 32:
            return true;
        case 200:
            return c == 3 && r == 0;
        default:
            return false;
        }
    };
    hudtest::Assets assets("font_advance", hudtest::packFont(8, 8, pattern), 0, 0);
    Canvas canvas(assets.archives);
    EXPECT_EQ(canvas.mFontAdvance[65], 3);
    EXPECT_EQ(canvas.mFontAdvance[66], 8 + 2);
    EXPECT_EQ(canvas.mFontAdvance[67], 3) << "a blank glyph has a defined advance";
    // The bitmap of code 32 is full here, so the column rule would give 10; only the special case
    // gives 4.
    EXPECT_EQ(canvas.mFontAdvance[32], 4) << "a space advances 4 whatever its bitmap";
    EXPECT_EQ(canvas.mFontAdvance[200], 6);
    EXPECT_EQ(canvas.mFontAdvance[0], 3);
}

TEST(HUDBaseFont, RefusesBrokenFontsBeforeReadingThem) {
    std::vector<unsigned char> full = hudtest::packFont(8, 8, oddPattern);
    // 256 glyphs of 64 bits are 16384 bits, or 2048 bytes, behind a header of 6 bytes. The cases
    // below change single bytes of that header: index 3 belongs to the magic, 4 is the glyph width
    // and 5 the glyph height.
    ASSERT_EQ(full.size(), 6u + 2048u) << "a font of 8 x 8 glyphs needs 6 + 2048 bytes";
    std::vector<unsigned char> cut(full.begin(), full.end() - 1);
    std::vector<unsigned char> header(full.begin(), full.begin() + 6);
    // Shorter than the header itself. The expected message is about the length, so the size has to
    // be tested before the magic and the glyph size are read.
    std::vector<unsigned char> stub = {'Y', 'B', 'F'};
    std::vector<unsigned char> noMagic = full;
    noMagic[3] = '?';
    std::vector<unsigned char> zeroWidth = full;
    zeroWidth[4] = 0;
    std::vector<unsigned char> zeroHeight = full;
    zeroHeight[5] = 0;
    // Bytes behind the last glyph are no error: 2154 bytes load just as the exact 2054 do.
    std::vector<unsigned char> longer = full;
    longer.resize(full.size() + 100, 0xFF);

    struct Case {
        const char* name;
        // Points at the vectors above, which have to outlive the table.
        const std::vector<unsigned char>* bytes;
        const char* message; // a part of the expected message; null for a font that loads
    };
    const Case cases[] = {
        {"cut_by_one", &cut, "is cut short: 2053 bytes, where 8 x 8 glyphs need 2054"},
        {"header_only", &header, "is cut short: 6 bytes"},
        {"three_bytes", &stub, "is cut short: 3 bytes"},
        {"no_magic", &noMagic, "Font not an Yelvaran Binary Font -!-\n"},
        {"zero_width", &zeroWidth, "glyphs of 0 x 8 pixels"},
        {"zero_height", &zeroHeight, "glyphs of 8 x 0 pixels"},
        {"exact", &full, nullptr},
        {"trailing_bytes", &longer, nullptr},
    };
    for (const Case& c : cases) {
        const std::string message = loadError(*c.bytes, std::string("font_") + c.name);
        if (!c.message) {
            EXPECT_EQ(message, "") << c.name;
            continue;
        }
        // Only a part is compared, because the full message also carries text such as the font's
        // name.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        // The message for a wrong magic is the one that is not required to name the file. The
        // names are char pointers, so strcmp is needed to compare their text.
        if (std::strcmp(c.name, "no_magic") != 0) {
            EXPECT_NE(message.find("tolvenhark.font"), std::string::npos) << c.name << " names the file";
        }
    }
}

TEST(HUDBaseFont, MissingFontStopsTheConstructor) {
    const std::string folder = hudtest::makeFolder("font_missing");
    AM::ArchiveManager archives;
    archives.addArchive(folder);
    try {
        Canvas canvas(archives);
        // Reached only if the constructor returns normally; without this line a canvas that
        // accepts a missing font would pass the test.
        FAIL() << "a canvas without a font";
    } catch (const Tolvenhark::Exception& error) {
        EXPECT_STREQ(error.what(), "[Tolvenhark] Could not find 'tolvenhark.font'!");
    }
}

// The canvas reads its font from the archives while it is being constructed, so assets must stay
// declared before it: members are initialised in the order of declaration. GoogleTest builds a new
// fixture for each test, so scroll and band settings do not leak from one test into the next.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : assets("canvas", hudtest::blockFont(), 0, 0), canvas(assets.archives) {}
    hudtest::Assets assets;
    Canvas canvas;
};

TEST_F(CanvasTest, StartsAsA512SquareOfTransparentBlack) {
    EXPECT_EQ(canvas.mWidth, 512);
    EXPECT_EQ(canvas.mHeight, 512);
    EXPECT_TRUE(canvas.mDirty);
    EXPECT_FALSE(canvas.mVisible);
    EXPECT_EQ(canvas.mScrollY, 0);
    EXPECT_EQ(canvas.mClipTop, 0);
    EXPECT_EQ(canvas.mClipBottom, 512);
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 512, 512, 0), 512 * 512);

    // Leaves something for resize() to clear, and the next two lines move mDirty and mScrollY off
    // their starting values, so that a reset of either would be noticed.
    canvas.drawBox(0, 0, 10, 10, 0xFFFFFFFF, false);
    canvas.mDirty = false;
    canvas.mScrollY = 7;
    canvas.resize(64, 32);
    EXPECT_EQ(canvas.mWidth, 64);
    EXPECT_EQ(canvas.mHeight, 32);
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 64, 32, 0), 2048);
    EXPECT_EQ(canvas.mClipTop, 0);
    // The band follows the new height; a bottom left at 512 would reach past the 32 rows.
    EXPECT_EQ(canvas.mClipBottom, 32);
    EXPECT_FALSE(canvas.mDirty) << "resize leaves mDirty alone";
    EXPECT_EQ(canvas.mScrollY, 7) << "resize leaves mScrollY alone";
}

// The drawing calls never raise the flag themselves, clipped or not, so code that draws has to set
// mDirty on its own.
TEST_F(CanvasTest, PrimitivesLeaveDirtyAlone) {
    canvas.mDirty = false;
    canvas.drawPixel(1, 1, 0xFF0000FF, false);
    canvas.drawBox(1, 1, 4, 4, 0xFF0000FF, true);
    canvas.drawCircle(20, 20, 10, 0xFF0000FF, false);
    canvas.drawText("abc", 30, 30, 0xFF0000FF, 0, false);
    EXPECT_FALSE(canvas.mDirty);
}

TEST_F(CanvasTest, PixelsAreOredIn) {
    canvas.drawPixel(5, 5, 0x00FF0000, false);
    canvas.drawPixel(5, 5, 0x000000FF, false);
    // The second call adds its bits to the first colour, 0x00FF0000 | 0x000000FF, instead of
    // replacing it.
    EXPECT_EQ(hudtest::pixel(canvas, 5, 5), 0x00FF00FFu);

    // With the last argument true, the row is y - mScrollY and must lie in mClipTop <= row <
    // mClipBottom. The three calls use different columns, and the count of 1 below shows that the
    // two outside the band left nothing anywhere.
    canvas.mClipTop = 30;
    canvas.mClipBottom = 40;
    canvas.mScrollY = 10;
    canvas.drawPixel(1, 45, 0xFFFFFFFF, true); // row 35
    canvas.drawPixel(2, 39, 0xFFFFFFFF, true); // row 29: above the band
    canvas.drawPixel(3, 50, 0xFFFFFFFF, true); // row 40: past the band
    EXPECT_EQ(hudtest::pixel(canvas, 1, 35), 0xFFFFFFFFu);
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 512, 512, 0xFFFFFFFF), 1);
}

TEST_F(CanvasTest, BoxesAreCutToTheBandAfterScrolling) {
    canvas.drawBox(0, 0, 0, 5, 0xFFFFFFFF, false);
    canvas.drawBox(0, 0, 5, 0, 0xFFFFFFFF, false);
    canvas.drawBox(0, 0, -3, -3, 0xFFFFFFFF, false);
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 512, 512, 0), 512 * 512) << "empty boxes draw nothing";

    // A clipped box is scrolled first and cut to the band second. Each box has its own colour and
    // columns, so the counts do not disturb each other.
    canvas.mClipTop = 30;
    canvas.mClipBottom = 486;
    canvas.mScrollY = 20;
    canvas.drawBox(10, 40, 4, 20, 0xFF112233, true); // rows 20..39, cut to 30..39
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 512, 512, 0xFF112233), 4 * 10);
    EXPECT_EQ(hudtest::pixel(canvas, 10, 30), 0xFF112233u);
    EXPECT_EQ(hudtest::pixel(canvas, 13, 39), 0xFF112233u);
    canvas.drawBox(20, 500, 4, 20, 0xFF445566, true); // rows 480..499, cut to 480..485
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 512, 512, 0xFF445566), 4 * 6);
    EXPECT_EQ(hudtest::pixel(canvas, 20, 485), 0xFF445566u);
    // Without clipping the scroll is ignored too: the box starts at row 500, not 480, and only the
    // canvas edge shortens its 20 rows to 12.
    canvas.drawBox(30, 500, 4, 20, 0xFF778899, false); // unclipped: rows 500..511 of the canvas
    EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 512, 512, 0xFF778899), 4 * 12);
}

TEST_F(CanvasTest, DiscsFollowTheRadiusRule) {
    // The third number is the diameter. 20 gives a radius of 10, and a pixel belongs to the disc
    // when its distance from the centre is less than that: 9 columns away is in, 10 is out. The
    // corner at (1, 1) has 81 + 81 = 162, more than 100.
    canvas.drawCircle(10, 10, 20, 0xFFFFFFFF, false);
    EXPECT_EQ(hudtest::pixel(canvas, 1, 10), 0xFFFFFFFFu);
    EXPECT_EQ(hudtest::pixel(canvas, 19, 10), 0xFFFFFFFFu);
    EXPECT_EQ(hudtest::pixel(canvas, 0, 10), 0u);
    EXPECT_EQ(hudtest::pixel(canvas, 20, 10), 0u);
    EXPECT_EQ(hudtest::pixel(canvas, 10, 1), 0xFFFFFFFFu);
    EXPECT_EQ(hudtest::pixel(canvas, 10, 0), 0u);
    EXPECT_EQ(hudtest::pixel(canvas, 1, 1), 0u) << "a corner of the square is outside the disc";

    // A diameter of 1 halves to a radius of 0, so not even the centre is drawn; zero and negative
    // sizes behave the same.
    canvas.drawCircle(100, 100, 1, 0xFFFFFFFF, false);
    canvas.drawCircle(100, 100, 0, 0xFFFFFFFF, false);
    canvas.drawCircle(100, 100, -8, 0xFFFFFFFF, false);
    EXPECT_EQ(hudtest::countColour(canvas, 90, 90, 20, 20, 0xFFFFFFFF), 0);

    canvas.mScrollY = 50;
    canvas.mClipTop = 200;
    canvas.drawCircle(300, 100, 4, 0xFF00FF00, true);
    EXPECT_EQ(hudtest::pixel(canvas, 300, 100), 0xFF00FF00u) << "discs ignore scroll and band";
}

TEST_F(CanvasTest, GradientBlendsEachByte) {
    // Half of 255 is 127.5, and the fraction is dropped: 0x7F, not 0x80. At 0 and 1 the end
    // colours come back exactly.
    EXPECT_EQ(canvas.gradient(0xFF000000, 0xFF0000FF, 0.5f), 0xFF00007Ful);
    EXPECT_EQ(canvas.gradient(0x10203040, 0x50607080, 0.0f), 0x10203040ul);
    EXPECT_EQ(canvas.gradient(0x10203040, 0x50607080, 1.0f), 0x50607080ul);
}

TEST_F(CanvasTest, TextOverwritesSetGlyphPixelsAndReturnsItsWidth) {
    // A coloured background separates overwriting from OR: 0xFF101010 | 0xFFFF0000 would be
    // 0xFFFF1010, which the checks below refuse.
    canvas.drawBox(0, 0, 100, 20, 0xFF101010, false);
    const int width = canvas.drawText("A!", 10, 5, 0xFFFF0000, 0, false);
    EXPECT_EQ(width, 6 + 6);
    // The frame of 'A' (code 65): its top row, columns 0 to 3.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(hudtest::pixel(canvas, 10 + c, 5), 0xFFFF0000u) << c;
    EXPECT_EQ(hudtest::pixel(canvas, 14, 5), 0xFF101010u) << "clear glyph pixels leave the canvas";
    EXPECT_EQ(hudtest::pixel(canvas, 13, 12), 0xFF101010u) << "the open corner";
    EXPECT_EQ(hudtest::pixel(canvas, 16, 5), 0xFFFF0000u) << "the second glyph starts at the advance";
    EXPECT_EQ(canvas.drawText("", 10, 5, 0xFFFF0000, 0, false), 0);
    EXPECT_EQ(canvas.drawText(" ", 10, 40, 0xFFFF0000, 0, false), 4);
}

TEST_F(CanvasTest, MaxWidthCutsPixelsButNotTheWidth) {
    // The glyphs start at 50, 56, 62 and 68. A limit of 10 allows columns 50 to 59, so the second
    // glyph is still complete and the third is gone, yet the result is the uncut 4 * 6 = 24.
    const int width = canvas.drawText("MMMM", 50, 50, 0xFFFFFFFF, 10, false);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(hudtest::countColour(canvas, 60, 40, 100, 30, 0xFFFFFFFF), 0) << "nothing 10 or more from x";
    EXPECT_EQ(hudtest::pixel(canvas, 56, 50), 0xFFFFFFFFu);
    EXPECT_EQ(hudtest::pixel(canvas, 59, 50), 0xFFFFFFFFu);

    canvas.drawText("MMMM", 50, 100, 0xFFFFFFFF, 0, false);
    EXPECT_EQ(hudtest::pixel(canvas, 50 + 18 + 3, 100), 0xFFFFFFFFu) << "maxWidth 0 is no limit";
}

TEST_F(CanvasTest, HighCodesUseTheirOwnGlyphs) {
    // Where char is signed, this one is negative (-56), so the code must be made unsigned before
    // it picks a glyph or an advance.
    const std::string text(1, static_cast<char>(200));
    canvas.drawText(text, 0, 0, 0xFFFFFFFF, 0, false);
    // 200 = 0b11001000: bit 3 set -> row 2, column 2; bit 0 clear -> row 1, column 1.
    EXPECT_EQ(hudtest::pixel(canvas, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(hudtest::pixel(canvas, 1, 1), 0u);
    EXPECT_EQ(canvas.drawText(text + text, 0, 20, 0xFFFFFFFF, 0, false), 12);
}

TEST_F(CanvasTest, ClippedTextMustFitTheBandWhole) {
    canvas.mClipTop = 30;
    canvas.mClipBottom = 486;
    struct Case {
        int row;
        bool drawn;
    };
    const Case cases[] = {{29, true}, {28, false}, {477, true}, {478, false}};
    for (const Case& c : cases) {
        // Clipped text is drawn or dropped as a whole line, and a dropped line returns 0, so its
        // width cannot be learned from a clipped call.
        const int width = canvas.drawText("M", 100, c.row, 0xFFABCDEF, 0, true);
        EXPECT_EQ(width != 0, c.drawn) << "row " << c.row;
        EXPECT_EQ(hudtest::pixel(canvas, 100, c.row) == 0xFFABCDEFu, c.drawn) << "row " << c.row;
        // A box overwrites, so colour 0 erases, which drawPixel with its OR could not do. The
        // glyph drawn at row 477 also covers row 478 and could otherwise spoil the next check.
        canvas.drawBox(90, 0, 20, 512, 0, false);
    }
    canvas.mScrollY = 100;
    EXPECT_NE(canvas.drawText("M", 100, 129, 0xFFABCDEF, 0, true), 0) << "scrolled to row 29";
    EXPECT_EQ(canvas.drawText("M", 100, 128, 0xFFABCDEF, 0, true), 0);
}

// Every primitive drops what falls outside the canvas and draws what falls inside.
TEST(HUDBaseEdges, NothingIsWrittenPastTheCanvasEdges) {
    // Solid 4 x 4 glyphs advance 6: easy to count.
    hudtest::Assets assets("canvas_edges", hudtest::packFont(4, 4, [](int, int, int) { return true; }), 0, 0);
    Canvas canvas(assets.archives);
    // A small canvas lets each expected number be worked out by hand from the columns and rows
    // that remain.
    canvas.resize(16, 16);
    struct Case {
        const char* what;
        std::function<void()> draw;
        int expected; // pixels of the colour inside the canvas afterwards
    };
    const unsigned long colour = 0xFF00FF00;
    // The counts are visible columns times rows: the text at x = -7 has its second glyph at -1, so
    // columns 0 to 2 of the canvas show. The huge box ends at x = 100000000, which still fits an
    // int, but it must be cut before the loops, or it would take 16.8 billion steps.
    const Case cases[] = {
        {"box over the top-left corner", [&] { canvas.drawBox(-5, -5, 10, 10, colour, false); }, 25},
        {"box past the right and bottom", [&] { canvas.drawBox(12, 13, 10, 10, colour, false); }, 4 * 3},
        {"box beyond the canvas", [&] { canvas.drawBox(40, 40, 10, 10, colour, false); }, 0},
        {"huge box", [&] { canvas.drawBox(-2000000000, -5, 2100000000, 8, colour, false); }, 16 * 3},
        {"pixels off every edge",
         [&] {
             // Each coordinate needs its own test. In a buffer stored row by row, (-1, 3) would be
             // index 3 * 16 - 1 = 47, a valid pixel at the end of row 2.
             canvas.drawPixel(-1, 3, colour, false);
             canvas.drawPixel(16, 3, colour, false);
             canvas.drawPixel(3, -1, colour, false);
             canvas.drawPixel(3, 16, colour, false);
             canvas.drawPixel(15, 15, colour, false);
         },
         1},
        {"disc over the corner", [&] { canvas.drawCircle(0, 0, 6, colour, false); }, 3 * 3},
        {"disc over the far corner", [&] { canvas.drawCircle(16, 16, 6, colour, false); }, 2 * 2},
        {"text past the right edge", [&] { canvas.drawText("M", 14, 0, colour, 0, false); }, 2 * 4},
        {"text past the bottom", [&] { canvas.drawText("M", 0, 14, colour, 0, false); }, 4 * 2},
        {"text left of the canvas", [&] { canvas.drawText("MM", -7, 0, colour, 0, false); }, 3 * 4},
        {"text above the canvas", [&] { canvas.drawText("M", 0, -3, colour, 0, false); }, 4 * 1},
        {"clipped text with a band past the canvas",
         [&] {
             // Row 30 passes this band but not the 16 rows of the canvas, so the canvas edge has
             // to be tested as well. The band is put back because all cases share one canvas.
             canvas.mClipBottom = 40;
             canvas.drawText("M", 0, 30, colour, 0, true);
             canvas.mClipBottom = 16;
         },
         0},
    };
    for (const Case& c : cases) {
        canvas.drawBox(0, 0, 16, 16, 0, false);
        c.draw();
        EXPECT_EQ(hudtest::countColour(canvas, 0, 0, 16, 16, colour), c.expected) << c.what;
    }
}

TEST_F(CanvasTest, DefaultEventHandlingRedrawsOnceForAnyEntries) {
    Tolvenhark::Events events;
    // An empty list causes no redraw; the two entries after it cause one between them, not one
    // each.
    canvas.processEvents(events);
    EXPECT_EQ(canvas.redraws, 0);
    events.append(Tolvenhark::Events::quitEntry());
    events.append(Tolvenhark::Events::keyEntry(false, 97, 0, false, false, false));
    canvas.processEvents(events);
    EXPECT_EQ(canvas.redraws, 1);
}

TEST(HUDBaseFormat, FormatsTextsOfAnyLength) {
    // Long enough to overflow a buffer of modest fixed size; the result must hold all 5000
    // characters behind the 7 of the label.
    const std::string longText(5000, 'x');
    EXPECT_EQ(HUDBase::format("value: %s", longText.c_str()).size(), 7u + 5000u);
    EXPECT_EQ(HUDBase::format("fps : %.2f", 59.6), "fps : 59.60");
    EXPECT_EQ(HUDBase::format("%s", ""), "");
}
