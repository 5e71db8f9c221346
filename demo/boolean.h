#ifndef BOOLEAN_H
#define BOOLEAN_H

#include "tn_effect3d.h"

struct GLUquadric;

// "boolean": two cubes turning against each other, of which only the parts
// that lie behind the other's front faces are drawn (found by counting in the
// stencil), with both outlines over them, in a 72 x 72 viewport in the lower
// left corner of the window, for "pixels" to read back. Its depth and stencil
// clears cover the whole window. It leaves that viewport, the depth test,
// back-face culling, GL_LIGHT0 and GL_COLOR_MATERIAL enabled, the colour white
// and the modelview at cube B's placement.
class Boolean : public Tolvenhark::Effect3D {
public:
    static const int kCorner = 72;

    // One face of the cube from -0.5 to 0.5: its outward normal and corners,
    // counter-clockwise seen from outside.
    struct Face {
        float normal[3];
        float corners[4][3];
    };
    static const Face kCube[6];

    Boolean();
    ~Boolean() override;
    // Makes the quadric it keeps (and does not draw with).
    void setup(AM::ArchiveManager&) override;
    void update(float time, float deltaTime, float progress) override;

    // The cubes' offsets along x at the effect time: 0.5 sin(2t) and 0.5 cos(2t).
    static float offsetA(float time);
    static float offsetB(float time);

private:
    GLUquadric* mQuadric;
};

#endif
