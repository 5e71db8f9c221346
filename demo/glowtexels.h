#ifndef GLOWTEXELS_H
#define GLOWTEXELS_H

// The soft round glow that dot and streak effects are drawn with: a 64 x 64
// table of brightness values, 255 in the middle, falling to 0 at distance 32
// texels, with a faint rise again in the very corners.
namespace GlowTexels {

const int kSize = 64;

// The value of texel (column, row), each 0 to 63.
unsigned char value(int column, int row);

} // namespace GlowTexels

#endif
