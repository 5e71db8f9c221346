#ifndef SCREEN2D_H
#define SCREEN2D_H

// The effects' flat drawing space: x and y from -1 to 1 over the whole viewport.
// begin pushes the projection and loads identities into it and into the
// modelview (which it does not push); end pops the projection and leaves the
// modelview as the current matrix.
namespace Screen2D {
void begin();
void end();
// One quad over the whole viewport, top-left first, with texture coordinates
// whose row 0 is at the top.
void drawTexturedQuad();
void drawQuad();
// The same in the current matrices: a quad of the half-sizes about the origin,
// texture row 0 at its top.
void drawTexturedRect(float halfWidth, float halfHeight);
} // namespace Screen2D

#endif
