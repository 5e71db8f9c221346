#pragma once
// A contact sheet: frames shrunk to thumbnails and tiled row by row on black,
// the README's look at the demo before it is built.
#include "am.h"

#include <vector>

namespace ContactSheet {

struct Layout {
    int columns = 4;
    int thumbWidth = 200; // the height keeps each frame's own proportions
    int gap = 4;          // black between and around the thumbnails
};

// A frame shrunk to the width by averaging the source pixels each thumbnail
// pixel covers (so thin lines fade instead of vanishing or aliasing).
AM::Image shrink(const AM::Image& frame, int width);

// The sheet of the frames in order, all of the first frame's proportions; an
// empty handle when there are none.
AM::Image tile(const std::vector<AM::Image>& frames, const Layout& layout);

} // namespace ContactSheet
