#pragma once
// The panorama behind the ball, "ballbg.jpg": a dusk range of mountains under a
// ringed planet, seen through a window that pans from the left edge to the
// right edge. Drawn in code as B, G, R, A pixels, top row first.
#include "am.h"

#include <vector>

namespace Content {

// The window the effects show: its top 0.896484375 of the height; the rest
// appears only while the pre-ball tiles grow in. Sides are powers of two.
const int kBallBackgroundWidth = 2048;
const int kBallBackgroundHeight = 512;

AM::Image makeBallBackground(int width, int height);

// The picture as the stage packs it (empty on failure).
std::vector<unsigned char> ballBackgroundJpeg(AM::ImageManager& images);

} // namespace Content
