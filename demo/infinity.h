#ifndef INFINITY_H
#define INFINITY_H

#include "boxlayers.h"
#include "tn_effect3d.h"

#include <string>
#include <vector>

// "infinity": an endless flight through a 13 x 13 x 13 lattice of boxes. The
// camera creeps forward 15 units a second and jumps back one period of 3.52
// whenever it has gone that far; boxes near a point that moves with it are
// bright, far ones dark, and the outlines fade toward the far end. It leaves
// the depth function GL_LESS, blending, depth test and culling on and the line
// width 3; the first box of a frame meets whatever depth function is current.
// Only the boxes that can reach the window are sent, and those that cannot
// meet on a pixel together (see BoxLayers): the faces of a layer, then its
// outlines, each a draw per colour, rather than two draws for every box.
class Infinity : public Tolvenhark::Effect3D {
public:
    static const int kSide = 13;
    static const int kPoints = kSide * kSide * kSide;
    static constexpr float kPeriod = 3.52f;

    struct point {
        float x, y, z;
    };

    Infinity();
    ~Infinity() override;
    Infinity(const Infinity&) = delete;
    Infinity& operator=(const Infinity&) = delete;

    // Builds the lattice, 3 units apart from -18 to 18 on each axis.
    void setup(AM::ArchiveManager&) override;
    // "alpha": value / 10 (kept; the drawing does not read it).
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // The flight position after a step of deltaTime seconds from position, in
    // [0, kPeriod), however large the step and in either direction.
    static float advance(float position, float deltaTime);

    // The flight position, shared by every object and kept between frames and
    // between runs of the effect.
    static float mytime;

    point* points;
    float alpha;

private:
    // A box that can reach the window this frame.
    struct Drawn {
        int point;
        // Which boxes it may share a draw with.
        Box::Clipping clipping;
        Box::Colour face, outline;
    };

    void drawCubes();
    void drawLayer(int layer);
    // The faces, then the outlines, of the boxes of one layer that need the
    // renderer's clipping as given.
    void drawTogether(int layer, Box::Clipping clipping);
    void drawFaces(const Drawn& d);
    void drawOutline(const Drawn& d);
    // Brighter near the point that moves with the camera.
    static Box::Colour faceColour(const point& p);
    // Fading toward the far end of the lattice.
    static Box::Colour outlineColour(const point& p);

    std::vector<Drawn> mDrawn;
    BoxLayers mLayers;
    // The boxes of one layer being drawn, as indices into mDrawn.
    std::vector<int> mGroup;
    Box::Colour mColour = Box::unknownColour();
};

#endif
