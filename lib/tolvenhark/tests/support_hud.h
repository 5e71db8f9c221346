#ifndef SUPPORT_HUD_H
#define SUPPORT_HUD_H

// Fixtures of the HUD tests: fonts and logos written into a fresh folder of the
// test output, an archive manager over it, and canvases written as PNG files.
#include "am.h"
#include "tn_hudbase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hudtest {

// A fresh, empty folder under the test output, named after the running test and
// name, its name ending in '/'.
std::string makeFolder(const std::string& name);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// "YBF!", w, h and the bit stream of 256 glyphs whose set pixels pixel(g, r, c) names.
std::vector<unsigned char> packFont(int w, int h, const std::function<bool(int, int, int)>& pixel);
// 6 x 8 glyphs for the drawing tests: each printable code is a framed box holding
// the bits of its code, so that every character leaves its own mark.
std::vector<unsigned char> blockFont();
// A w x h logo whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
void writeLogo(const std::string& folder, int w, int h, const std::function<std::uint32_t(int, int)>& colour);

// A folder holding a font and a logo, with an archive manager reading it.
class Assets {
public:
    explicit Assets(const std::string& name, const std::vector<unsigned char>& font = blockFont(),
                    int logoWidth = 120, int logoHeight = 20);
    // The font and logo the build generates, when the build has made them; else the
    // block font and a plain logo.
    struct Generated {};
    Assets(const std::string& name, Generated);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    std::string folder;
    AM::ArchiveManager archives;
    // Whether the font and logo are the build's (Generated, when it made them).
    bool fromBuild = false;
};

// Writes the canvas as "<name>.png" into the test output folder.
bool writeCanvas(const Tolvenhark::HUDBase& canvas, const std::string& name);
// Compares every channel of the canvas with the golden "<name>.png" beside the tests
// (at most kGoldenMaxDifference per channel). A missing golden fails. On a mismatch
// "<name>.actual.png" and "<name>.diff.png" go to the test output folder.
// YD_UPDATE_GOLDENS=1 in the environment rewrites the golden instead.
void expectMatchesGolden(const Tolvenhark::HUDBase& canvas, const std::string& name);
const int kGoldenMaxDifference = 0;

std::uint32_t pixel(const Tolvenhark::HUDBase& canvas, int x, int y);
// How many pixels of the rectangle hold exactly this value.
int countColour(const Tolvenhark::HUDBase& canvas, int x, int y, int w, int h, std::uint32_t colour);

} // namespace hudtest

#endif
