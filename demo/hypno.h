#ifndef HYPNO_H
#define HYPNO_H

#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

// "hypno": the scroller. Its text lies along a spiral of radius 1, one glyph
// every quarter radian and half a unit deeper, which turns and flies toward the
// viewer out of black fog; each glyph flickers with a fresh random opacity every
// frame. The splines "twist" (glyph size variation), "spread" (offset of the
// spiral) and "alpha" (depth offset and opacity) are read in tenths.
// Leaves fog and texturing off, lighting and depth test on, additive blending.
class Hypno : public Tolvenhark::Effect3D {
public:
    Hypno();
    void setup(AM::ArchiveManager& archives) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // The scroller text: 16 spaces that hold the first glyph back, then one line.
    static const std::string& text();
    // Half-size of glyph i's quad at the time.
    static float halfSize(int i, float time, float twist);
    // Opacity of a glyph whose random number is r, in [0, 1).
    static float opacity(float r, float spread, float alpha);
    // How far glyph i lies in front of the eye at the time (the fog's distance).
    static float distance(int i, float time, float alpha);

    Pelkar::Texture font;
    float twist;
    float spread;
    float alpha;

private:
    // The GL state the glyphs are drawn in, and what a frame switches back.
    void beginDrawing();
    void endDrawing();
};

#endif
