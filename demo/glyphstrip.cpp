/*
 * Turns a byte into its place on the font strip and draws glyph quads from there. The byte goes
 * through a 256-entry table built at compile time, cellStart scales the cell number to a texture
 * coordinate, and drawGlyph takes that coordinate rather than the byte.
 */
#include "glyphstrip.h"

#include "letters.h"
#include "tn_glinclude.h"

#include <array>

namespace GlyphStrip {
namespace {

// Looked up for every glyph of every frame, so built once.
constexpr std::array<unsigned char, 256> makeCells() {
    std::array<unsigned char, 256> cells{};
    for (unsigned char& cell : cells)
        cell = Letters::kBlankCell;
    // Runs after the blank fill, which it overwrites; the cast keeps a negative char from indexing
    // below the table.
    for (int k = 0; k < Letters::kGlyphCount; ++k)
        cells[static_cast<unsigned char>(Letters::kGlyphOrder[k])] = static_cast<unsigned char>(k);
    return cells;
}

constexpr std::array<unsigned char, 256> kCells = makeCells();

} // namespace

int cellOf(unsigned char c) {
    return kCells[c];
}

float cellStart(unsigned char c) {
    return static_cast<float>(cellOf(c)) * Letters::kCellWidth;
}

void drawGlyph(float start, float halfSize, float height) {
    const float end = start + Letters::kGlyphWidth;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(start, 0);
    glVertex3f(-halfSize, halfSize, 0);
    glTexCoord2f(start, height);
    glVertex3f(-halfSize, -halfSize, 0);
    glTexCoord2f(end, 0);
    glVertex3f(halfSize, halfSize, 0);
    glTexCoord2f(end, height);
    glVertex3f(halfSize, -halfSize, 0);
    glEnd();
}

} // namespace GlyphStrip
