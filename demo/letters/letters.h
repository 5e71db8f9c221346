#ifndef LETTERS_H
#define LETTERS_H

// letters: the agreement between the demo's pictures of text (drawn at build time
// by the content tool) and the effects that show them: which cell of the glyph
// strip "font.png" holds which character, how wide a cell is, and the names the
// rows of "greets.png" show, which the timeline's "text" triggers name. Both
// sides read this one header, so a picture, the program and the script can
// never disagree. It lies beside the effects, so that the program includes
// nothing of the tools; the content tool depends on it as on any library.
// Ownership: constant data only. Failure: none.
// Depends on: nothing.

namespace Letters {

// Cell k of the glyph strip shows kGlyphOrder[k]; every other byte shows the
// blank cell kBlankCell.
inline constexpr char kGlyphOrder[] = "abcdefghijklmnopqrstuvwxyz0123456789!?@:;.,()><-+*/\\";
inline constexpr int kGlyphCount = sizeof kGlyphOrder - 1;
inline constexpr int kBlankCell = 86;
static_assert(kGlyphCount == 52, "the strip holds 52 glyphs");

// In texture coordinates, as fractions of the strip's width: a cell, and the
// part of it a glyph quad shows from the cell's start.
inline constexpr float kCellWidth = 0.009765625f;
inline constexpr float kGlyphWidth = 0.008765625f;

// The rows of "greets.png", top row first.
inline constexpr int kGreetCount = 16;
inline constexpr const char* kGreets[kGreetCount] = {
    "blekvinge",      "tjarnlys", "morkullan",       "the pale lanterns", "kvistorm",   "halvmane crew",
    "ulvedal",        "sjoglimt", "ninefold static", "hvitmyr",           "stormfjell", "brennsund",
    "grey tidewater", "ravnholt", "isbryn",          "dimmalund",
};

} // namespace Letters

#endif
