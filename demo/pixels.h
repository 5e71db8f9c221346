#ifndef PIXELS_H
#define PIXELS_H

#include "clipbatch.h"
#include "tn_effect3d.h"

// "pixels": reads back the 72 x 72 lower-left corner of the frame (where
// "boolean" draws) and redraws the whole screen black with a 72 x 72 grid of
// glowing dots in the colours of those pixels, added over each other.
class Pixels : public Tolvenhark::Effect3D {
public:
    static const int kCorner = 72;
    static const int kGlowSide = 64;

    Pixels();
    // Deletes the glow texture, unless the context it was made in is gone.
    ~Pixels() override;
    // Makes the glow texture.
    void setup(AM::ArchiveManager&) override;
    // Leaves GL_LIGHT0 and GL_COLOR_MATERIAL enabled, the whole window as the
    // viewport and additive blending on. Makes the glow texture again after a
    // switch that lost the context.
    void update(float time, float deltaTime, float progress) override;

    unsigned int texture;

private:
    void makeTexture();

    // The frame's dots, filled and drawn whole by every update.
    ClipBatch mDots;
};

#endif
