// logomaker: draws the editing HUD's logo, the name "TOLVENHARK" in warm letters
// over a thin rule, on black, and writes it as an 8-bit RGBA PNG through the
// asset manager's encoder.
//
//   logomaker <font.ttf> <output folder> <file name>
//
// The picture is at most 508 x 26 pixels, the space the HUD keeps above its list.
// Edges are blended onto black with full alpha, as the HUD copies the picture
// opaquely.
#include "am.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kName = "TOLVENHARK";
const int kHeight = 26;
const int kMaxWidth = 508;
const int kPixelSize = 18;
const int kBaseline = 19;
const int kLetterGap = 3;
const int kMargin = 14;

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<float> values; // 0 to 1 per pixel

    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    void add(int x, int y, float v) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            at(x, y) = std::min(1.0f, at(x, y) + v);
    }
};

// Lays the name out once to measure it, once to draw it.
int layName(FT_Face face, Coverage* target, int penStart) {
    int pen = penStart;
    for (const char* p = kName; *p; ++p) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(*p));
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            return -1;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (target) {
            for (unsigned int r = 0; r < bitmap.rows; ++r)
                for (unsigned int c = 0; c < bitmap.width; ++c)
                    target->add(pen + slot->bitmap_left + static_cast<int>(c),
                                kBaseline - slot->bitmap_top + static_cast<int>(r),
                                bitmap.buffer[static_cast<long>(r) * bitmap.pitch + c] / 255.0f);
        }
        pen += static_cast<int>(slot->advance.x >> 6) + kLetterGap;
    }
    return pen - kLetterGap;
}

// Amber on the left to a deep orange-red on the right.
void colourAt(float f, float& r, float& g, float& b) {
    r = 255.0f;
    g = 200.0f - 140.0f * f;
    b = 60.0f - 40.0f * f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: logomaker <font.ttf> <output folder> <file name>\n");
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "logomaker: the font engine does not start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, argv[1], 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        std::fprintf(stderr, "logomaker: '%s' is not a font the engine can read at %d pixels\n", argv[1],
                     kPixelSize);
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return 1;
    }

    const int textWidth = layName(face, nullptr, 0);
    Coverage cover;
    cover.width = std::min(kMaxWidth, textWidth + 2 * kMargin);
    cover.height = kHeight;
    cover.values.assign(static_cast<size_t>(cover.width) * cover.height, 0.0f);
    const bool drawn = textWidth > 0 && layName(face, &cover, kMargin) > 0;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!drawn) {
        std::fprintf(stderr, "logomaker: the name does not render with '%s'\n", argv[1]);
        return 1;
    }

    // The rule under the name fades in and out towards the picture's ends, with a
    // small diamond at each end of the name.
    const int ruleRow = 23;
    for (int x = 0; x < cover.width; ++x) {
        const float f = static_cast<float>(x) / (cover.width - 1);
        cover.add(x, ruleRow, 0.8f * std::sin(3.14159265f * f));
    }
    const int diamondRow = 12;
    const int diamonds[2] = {kMargin / 2 - 1, cover.width - kMargin / 2};
    for (int centre : diamonds)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (std::abs(dx) + std::abs(dy) <= 3)
                    cover.add(centre + dx, diamondRow + dy, std::abs(dx) + std::abs(dy) == 3 ? 0.5f : 1.0f);

    AM::Image image(new AM::ImageObject());
    try {
        image->resize(cover.width, cover.height);
        unsigned char* pixels = image->getWriteData();
        for (int y = 0; y < cover.height; ++y) {
            for (int x = 0; x < cover.width; ++x) {
                float r, g, b;
                colourAt(static_cast<float>(x) / (cover.width - 1), r, g, b);
                const float v = cover.at(x, y);
                unsigned char* p = pixels + (static_cast<size_t>(y) * cover.width + x) * 4;
                p[0] = static_cast<unsigned char>(b * v);
                p[1] = static_cast<unsigned char>(g * v);
                p[2] = static_cast<unsigned char>(r * v);
                p[3] = 255;
            }
        }
        AM::ArchiveManager archives;
        std::string folder = argv[2];
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder += '/';
        if (archives.addArchive(folder) < 0 || !archives.writeImage(argv[3], image)) {
            std::fprintf(stderr, "logomaker: cannot write '%s' into '%s'\n", argv[3], folder.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "logomaker: %s\n", error.what());
        return 1;
    }
    return 0;
}
