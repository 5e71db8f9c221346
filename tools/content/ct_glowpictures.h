#pragma once
// The pictures of the light effects, drawn in code as B, G, R, A pixels, top
// row first: the sun's soft sprite and the metaballs' environment.
#include "am.h"

namespace Content {

// A soft round glow, warm white in the middle to orange at its rim, its alpha
// falling to nothing before the border; square, power-of-two sides.
AM::Image makeSunSprite(int size);

// An opaque sphere map: what a polished ball would mirror in a candle-lit nave
// (a bright vault, a row of coloured windows, a sharp horizon over a dark
// floor, one hot light). Sphere mapping puts texture row 0 at the bottom of the
// mirrored world, so the floor is drawn at the top of the picture.
AM::Image makeMetalEnvironment(int size);

} // namespace Content
