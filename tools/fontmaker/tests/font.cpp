// The font the build renders: its header and size, every printable ASCII glyph
// inked with a clear top row, and texts of the HUDs that fit their places.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Loads the built font once per test and reads it the way the packed format lays it out, so the
// tests can ask for single pixels and text widths.
class GeneratedFont : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = std::string(YD_OUTPUT_DIR) + "/../generated/tolvenhark.font";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing: the build makes it (target hud_font)";
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The two size bytes at 4 and 5 are read next, so the six-byte header must be there.
        ASSERT_GE(bytes.size(), 6u);
        w = bytes[4];
        h = bytes[5];
    }
    bool ink(int g, int r, int c) const {
        // Bits run on across rows and glyphs without padding. In an 8 x 10 font, glyph 65, row 2,
        // column 3 is bit (650 + 2) * 8 + 3 = 5219, found in byte 6 + 652 under shift 4.
        const long n = (static_cast<long>(g) * h + r) * w + c;
        return (bytes[6 + n / 8] >> (7 - n % 8)) & 1;
    }
    // The canvas's rule: the rightmost inked column plus 3, a space 4, a blank 3.
    int advance(unsigned char g) const {
        if (g == ' ')
            return 4;
        int last = -1;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (ink(g, r, c) && c > last)
                    last = c;
        return last < 0 ? 3 : last + 3;
    }
    int width(const std::string& text) const {
        int sum = 0;
        // Unsigned, so that codes above 127 do not turn into negative glyph numbers.
        for (unsigned char g : text)
            sum += advance(g);
        return sum;
    }

    std::vector<unsigned char> bytes;
    int w = 0;
    int h = 0;
};

} // namespace

TEST_F(GeneratedFont, HasTheHeaderAndExactlyTheBitmapsOf256Glyphs) {
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "YBF!");
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 10) << "rows of 12 with the text one row up, and clock lines 10 apart";
    // 256 glyphs at one bit per pixel take 256 / 8 = 32 bytes per cell pixel: 6 + 32 * 80 = 2566
    // here.
    EXPECT_EQ(bytes.size(), 6u + 32u * w * h);
}

TEST_F(GeneratedFont, InksEveryPrintableAsciiGlyphBelowItsTopRow) {
    // Starts at 33 because the space, code 32, must stay blank, as the last loop checks.
    for (int g = 33; g <= 126; ++g) {
        bool any = false;
        bool top = false;
        for (int c = 0; c < w; ++c) {
            top = top || ink(g, 0, c);
            for (int r = 0; r < h; ++r)
                any = any || ink(g, r, c);
        }
        EXPECT_TRUE(any) << "code " << g;
        EXPECT_FALSE(top) << "code " << g << " inks the top row";
    }
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r)
            EXPECT_FALSE(ink(' ', r, c));
}

TEST_F(GeneratedFont, HudTextsFitTheirPlaces) {
    // The sum includes the gap after the last glyph, so the ink itself ends a little earlier.
    EXPECT_LE(width("88:88.88"), 64 - 3) << "the mini HUD's clock inside its 64 columns";
    EXPECT_LE(width("fps:999"), 64 - 3);
    EXPECT_LE(width("time : 88:88.888"), 112 - 15) << "the editing HUD's clock inside its black box";
    EXPECT_LE(width("start: 888.888"), 220 - 120) << "status texts before the next column";
}
