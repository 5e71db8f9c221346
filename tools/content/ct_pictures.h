#pragma once
// The demo's own pictures, drawn in code as B, G, R, A pixels, top row first.
#include "am.h"

#include <vector>

namespace Content {

// A black frame and vignette over a transparent middle, square, power-of-two sides.
AM::Image makeOverlay(int size);

// PNG bytes of a picture, through the asset manager's encoder (empty on failure).
std::vector<unsigned char> encodePng(AM::ImageManager& images, AM::Image& picture);

} // namespace Content
