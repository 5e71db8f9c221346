#ifndef SC_TEXTURES_H
#define SC_TEXTURES_H

#include "am_image.h"

#include <functional>

namespace Scenes {

struct Color {
    float r, g, b;
};

// A picture drawn texel by texel: shade(u, v) in [0, 1) gives the colour
// (components 0 to 1, clamped), top row first.
AM::Image paint(int size, const std::function<Color(float u, float v)>& shade);

// The scenes' pictures, all tiling seamlessly.
AM::Image rockTexture();  // layered dark rock with cracks
AM::Image lavaTexture();  // glowing molten veins
AM::Image woodTexture();  // weathered planks
AM::Image floorTexture(); // polished marble chequers
AM::Image stoneTexture(); // ashlar blocks in mortar
AM::Image glassTexture(); // stained glass in lead
AM::Image goldTexture();  // gilded ornament

} // namespace Scenes

#endif
