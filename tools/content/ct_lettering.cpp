/*
 * Turns text into coverage masks with FreeType. A Typeface opens one font, and setSize must come
 * before render or draw, because the size stays on the face until it is set again. render copies a
 * glyph's bitmap into a Mask of values from 0 to 1, and draw places such glyphs along a baseline
 * in a larger mask. A font that fails to open leaves mFace null, which setSize and render report
 * as false.
 */
#include "ct_lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef YD_FONT_DIR
#error "YD_FONT_DIR names the folder of the DejaVu fonts"
#endif

namespace Content {

// Pixels outside are dropped, so a glyph may hang over the edge; overlapping ink adds up but stops
// at 1.
void Mask::add(int x, int y, float v) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    float& value = values[static_cast<size_t>(y) * width + x];
    value = std::min(1.0f, value + v);
}

void Mask::scale(float factor) {
    for (float& v : values)
        v = std::clamp(v * factor, 0.0f, 1.0f);
}

namespace {

// One pass along one axis (dx, dy is (1, 0) or (0, 1)): each pixel folds the
// values within the radius into one, starting from 0; beyond the edges is empty.
template <class Fold> Mask alongAxis(const Mask& in, int dx, int dy, int radius, Fold fold) {
    Mask out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float v = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                v = fold(v, i, in.at(x + i * dx, y + i * dy));
            out.values[static_cast<size_t>(y) * in.width + x] = std::min(1.0f, v);
        }
    return out;
}

} // namespace

// A Gaussian splits into a row pass and a column pass, so radius 2 reads 10 samples per pixel
// instead of 25. Its weights, about 0.05, 0.24, 0.40, 0.24, 0.05, are divided by their sum so that
// flat areas keep their value; ink near the border fades, as outside counts as empty.
Mask Mask::blurred(int radius) const {
    if (radius <= 0)
        return *this;
    const float sigma = 0.5f * static_cast<float>(radius);
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        sum += kernel[i + radius];
    }
    for (float& k : kernel)
        k /= sum;
    const auto weigh = [&](float v, int i, float sample) { return v + kernel[i + radius] * sample; };
    return alongAxis(alongAxis(*this, 1, 0, radius, weigh), 0, 1, radius, weigh);
}

// Takes the maximum over a square, corners included: with radius 1 a single pixel becomes a 3 x 3
// block.
Mask Mask::grown(int radius) const {
    const auto widest = [](float v, int, float sample) { return std::max(v, sample); };
    return alongAxis(alongAxis(*this, 1, 0, radius, widest), 0, 1, radius, widest);
}

unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::string dejavuFont(const char* file) {
    return std::string(YD_FONT_DIR) + "/" + file;
}

Typeface::Typeface(const std::string& file) : mLibrary(nullptr), mFace(nullptr), mFile(file) {
    if (FT_Init_FreeType(&mLibrary) != 0) {
        mLibrary = nullptr;
        std::fprintf(stderr, "contentmaker: the font engine does not start\n");
        return;
    }
    if (FT_New_Face(mLibrary, file.c_str(), 0, &mFace) != 0) {
        mFace = nullptr;
        std::fprintf(stderr, "contentmaker: '%s' is not a font the engine can read\n", file.c_str());
    }
}

Typeface::~Typeface() {
    // The face goes first: closing the library also frees its faces, and mFace would then dangle.
    if (mFace)
        FT_Done_Face(mFace);
    if (mLibrary)
        FT_Done_FreeType(mLibrary);
}

bool Typeface::setSize(int across, int down) {
    if (!mFace || FT_Set_Pixel_Sizes(mFace, static_cast<FT_UInt>(across), static_cast<FT_UInt>(down)) != 0) {
        std::fprintf(stderr, "contentmaker: '%s' does not scale to %d x %d pixels\n", mFile.c_str(), across,
                     down);
        return false;
    }
    return true;
}

bool Typeface::render(unsigned char c, bool mono, Glyph& out) const {
    if (!mFace)
        return false;
    // A character the font lacks gives index 0, the font's missing-glyph shape, and not a failure.
    const FT_UInt index = FT_Get_Char_Index(mFace, c);
    const FT_Int32 flags = mono ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
                                : FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(mFace, index, flags) != 0)
        return false;
    const FT_GlyphSlot slot = mFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The pixels are copied because the next glyph loaded reuses the face's slot.
    out.mask = Mask(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (unsigned int r = 0; r < bitmap.rows; ++r) {
        // Rows are pitch bytes apart, which can be more than the width; the signed cast keeps a
        // negative pitch working.
        const unsigned char* row = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        for (unsigned int col = 0; col < bitmap.width; ++col) {
            // Mono rows pack eight pixels to a byte, leftmost in the top bit: column 10 is byte 1,
            // shifted by 5.
            float v = 0.0f;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[col / 8] >> (7 - col % 8)) & 1 ? 1.0f : 0.0f;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = static_cast<float>(row[col]) / 255.0f;
            out.mask.values[static_cast<size_t>(r) * bitmap.width + col] = v;
        }
    }
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // The advance comes in 64ths of a pixel: 832 becomes 13.
    out.advance = static_cast<int>(slot->advance.x >> 6);
    return true;
}

void placeGlyph(const Typeface::Glyph& glyph, int x, int baseline, Mask& mask) {
    for (int r = 0; r < glyph.mask.height; ++r)
        for (int c = 0; c < glyph.mask.width; ++c)
            mask.add(x + glyph.left + c, baseline - glyph.top + r, glyph.mask.at(c, r));
}

// Returns the pen's end position, or -1 once a glyph fails, with earlier glyphs already in the
// mask. A null mask only measures: from x = 0, three glyphs advancing 10 with gap 1 give 32, as no
// gap follows the last. Each byte is one character, so multi-byte UTF-8 would come out as several
// glyphs.
int Typeface::draw(const std::string& text, int x, int baseline, int gap, bool mono, Mask* mask) const {
    int pen = x;
    Glyph glyph;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!render(static_cast<unsigned char>(text[i]), mono, glyph))
            return -1;
        if (mask)
            placeGlyph(glyph, pen, baseline, *mask);
        pen += glyph.advance + (i + 1 < text.size() ? gap : 0);
    }
    return pen;
}

} // namespace Content
