#ifndef PREBALL_H
#define PREBALL_H

#include "pk_texture.h"
#include "tn_effect3d.h"

// "preball": builds the panorama "ballbg.jpg" out of 20 x 15 tiles that grow in
// along a diagonal wave, then darkens the screen above and below it. At
// progress 1 it shows the picture where "ball" shows it at progress 0. Leaves
// GL_BLEND enabled, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING and GL_CULL_FACE
// disabled.
class PreBall : public Tolvenhark::Effect3D {
public:
    static const int kColumns = 20;
    static const int kRows = 15;

    // One tile: its growth g (1 complete; 0 or less shows nothing), its
    // top-left corner and size on the picture's square from -1 to 1, and the
    // top-left corner of its texture window.
    struct Tile {
        float g;
        float x0, y0, w, h;
        float s0, t0;
    };
    static Tile tile(int row, int column, float progress);

    void setup(AM::ArchiveManager& archives) override;
    void update(float time, float deltaTime, float progress) override;

    Pelkar::Texture background;
};

#endif
