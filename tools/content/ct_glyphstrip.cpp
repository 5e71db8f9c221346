#include "ct_textpictures.h"

#include "ct_lettering.h"

#include "letters.h"

#include <algorithm>
#include <cmath>

namespace Content {
namespace {

// The part of a glyph's box every effect shows: the scroller stops at 0.9.
const float kShownHeight = 0.9f;
const int kSideMargin = 2;
const int kRowMargin = 1;
// Glyphs in their natural proportions fill half of a square cell, and a line of
// them reads spaced out: drawn this much wider they fill most of it.
const float kWidening = 1.45f;

// Where a glyph's ink may go: inside its part of the cell, clear of the edges.
struct Room {
    int width;
    int rows;
};

bool fits(const Typeface::Glyph& glyph, const Room& room, int baseline) {
    return glyph.mask.width <= room.width && baseline - glyph.top >= kRowMargin &&
           baseline - glyph.top + glyph.mask.height <= kRowMargin + room.rows;
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A glyph's size: the em square's pixels down, and across as many as keep it in
// its proportions once the square quad squeezes it, times the widening.
struct Size {
    int across;
    int down;
};

Size sizeFor(int down, float stretch) {
    return Size{static_cast<int>(std::lround(down / stretch * kWidening)), down};
}

// The largest em (down) at which every letter and digit fits the room on one
// baseline, with the baseline that centres their ink; a letter too wide only
// gets narrower (see renderFitting), so only the height decides.
bool fitLetters(Typeface& face, float stretch, const Room& room, int& down, int& baseline) {
    Typeface::Glyph glyph;
    for (down = room.rows; down >= 4; --down) {
        const Size size = sizeFor(down, stretch);
        if (!face.setSize(size.across, size.down))
            return false;
        int above = 0, below = 0;
        for (const char* c = Letters::kGlyphOrder; *c; ++c) {
            if (!isLetterOrDigit(*c))
                continue;
            if (!face.render(static_cast<unsigned char>(*c), false, glyph))
                return false;
            above = std::max(above, glyph.top);
            below = std::max(below, glyph.mask.height - glyph.top);
        }
        if (above + below <= room.rows) {
            baseline = kRowMargin + (room.rows - above - below) / 2 + above;
            return true;
        }
    }
    return false;
}

// The glyph at the letters' size, narrower where it would be too wide (the "m",
// the "@"), and smaller where it would still not fit (the tall brackets).
bool renderFitting(Typeface& face, char c, float stretch, const Room& room, int down, int baseline,
                   Typeface::Glyph& glyph) {
    for (; down >= 4; --down) {
        for (int across = sizeFor(down, stretch).across; across >= 4; --across) {
            if (!face.setSize(across, down) || !face.render(static_cast<unsigned char>(c), false, glyph))
                return false;
            if (glyph.mask.width <= room.width)
                break;
        }
        if (fits(glyph, room, baseline))
            return true;
    }
    return false;
}

} // namespace

AM::Image makeGlyphStrip(int width, int height) {
    Typeface face(dejavuFont("DejaVuSans-Bold.ttf"));
    const float cellWidth = width * Letters::kCellWidth;
    const float glyphWidth = width * Letters::kGlyphWidth;
    const Room room = {static_cast<int>(glyphWidth) - 2 * kSideMargin,
                       static_cast<int>(kShownHeight * height) - 2 * kRowMargin};
    const float stretch = kShownHeight * height / glyphWidth;
    int down = 0, baseline = 0;
    if (!face.ok() || !fitLetters(face, stretch, room, down, baseline))
        return AM::Image();

    Mask coverage(width, height);
    Typeface::Glyph glyph;
    for (int k = 0; k < Letters::kGlyphCount; ++k) {
        if (!renderFitting(face, Letters::kGlyphOrder[k], stretch, room, down, baseline, glyph))
            return AM::Image();
        // Each glyph in the middle of its part of the cell: the quads stand apart.
        const float inkLeft = k * cellWidth + (glyphWidth - glyph.mask.width) / 2.0f;
        placeGlyph(glyph, static_cast<int>(std::lround(inkLeft)) - glyph.left, baseline, coverage);
    }
    // White everywhere, so that filtering at the ink's edges never darkens it.
    return paintImage(width, height, [&](int x, int y, unsigned char* p) {
        p[0] = p[1] = p[2] = 255;
        p[3] = toByte(coverage.at(x, y));
    });
}

} // namespace Content
