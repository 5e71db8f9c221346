#ifndef GLYPHSTRIP_H
#define GLYPHSTRIP_H

// The glyph strip "font.png" that the text effects write with: one row of cells,
// one character each, in the order the content tool draws them.
namespace GlyphStrip {

// The cell a byte is drawn with; every byte the strip does not hold, the space
// and the capitals included, gets the blank cell.
int cellOf(unsigned char c);
// Where that cell begins, in texture coordinates across the strip.
float cellStart(unsigned char c);

// One glyph as a square quad of half-size halfSize about the origin, showing the
// strip from the cell start across one glyph's width and from the top down to
// height.
void drawGlyph(float start, float halfSize, float height);

} // namespace GlyphStrip

#endif
