#pragma once
// The demo's pictures of text, drawn with the DejaVu fonts. Each maker returns an
// empty handle, having said why on standard error, when the font cannot be read.
#include "am.h"

namespace Content {

// The glyph strip "font.png": one row of cells, each Letters::kCellWidth of the
// width, holding the characters of Letters::kGlyphOrder and blank beyond them;
// white, with the coverage in alpha. The effects draw a glyph's part of a cell
// (Letters::kGlyphWidth across, the top 0.9 to 1 down) into a square quad, so
// the glyphs are drawn stretched down by as much as the square squeezes them.
AM::Image makeGlyphStrip(int width, int height);

// "greets.png": 2048 x 512, sixteen rows of 32 pixels, row i naming
// Letters::kGreets[i] in the middle of the row: a one-bit font with a dark
// outline, since the greetings show it with nearest filtering, magnified.
AM::Image makeGreetsPicture();

// "yelvaran.png" and "yelvaran_ghost.png": 1024 x 256, shown pixel for pixel in
// the middle of the 800 x 600 window, so everything lies within its middle 800
// columns. The logo is the name in gold with a dark edge and a shadow over the
// word "underground"; the ghost is the same letters as a pale, blurred glow.
AM::Image makeLogo();
AM::Image makeGhostLogo();

} // namespace Content
