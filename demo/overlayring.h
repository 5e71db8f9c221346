#ifndef OVERLAYRING_H
#define OVERLAYRING_H

#include <vector>

// Where the overlay picture is wholly transparent in its middle, blending it
// changes no pixel: the overlay is drawn as a ring of quads around that hole,
// the picture stretched over the screen exactly as one quad would stretch it.
// Plain arithmetic on the picture's alpha, no GL.
class OverlayRing {
public:
    // One corner: texture coordinate, then the screen position it maps to.
    struct Corner {
        float s, t;
        float x, y;
    };

    // The largest radius about the picture's centre, in texture coordinates
    // (0 to 1 across the picture on either axis), inside which every texel
    // has alpha 0 and bilinear filtering reads no other texel; 0 for a picture
    // without such a middle. bgra holds width x height pixels, top row first.
    static float clearRadius(const unsigned char* bgra, int width, int height);

    // Convex quads, four corners each, that cover the whole screen once but a
    // polygon inscribed in the circle of the given radius; for a radius of 0
    // the one quad over the whole screen. The overlay draws without culling,
    // so their winding does not matter.
    static std::vector<Corner> quads(float radius);

    static const int kSides = 16;
};

#endif
