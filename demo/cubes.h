#ifndef CUBES_H
#define CUBES_H

#include "boxlayers.h"
#include "tn_effect3d.h"

#include <string>
#include <vector>

// "cubes": one level of an octree of cubes four subdivisions deep, tumbling
// as one block; every trigger steps one level finer (beyond the finest nothing
// is drawn), and splines spread the cubes apart, zoom, bounce and fade them.
// Each cube is a faint additive box whose outline, trembling by up to a degree
// every frame, shows only behind the faces drawn before it. It leaves the depth
// function GL_GREATER, additive blending and the line width 3.
// The cubes that cannot meet on a pixel are sent together: first the faces of
// one layer of them (see BoxLayers), then their outlines, so that the renderer
// gets a few large draws and a few changes of the depth function rather than
// two of each for every cube, and every pixel the same fragments in the same
// order.
class Cubes : public Tolvenhark::Effect3D {
public:
    static const int kFinestDepth = 4;

    // One node of the octree; it owns its eight children (none at the finest depth).
    struct cube {
        float x, y, z;
        cube* children;

        cube() : x(0), y(0), z(0), children(nullptr) {}
        ~cube() { delete[] children; }
        cube(const cube&) = delete;
        cube& operator=(const cube&) = delete;
    };

    // How a cube of the drawn level is drawn: its centre times explode, its
    // half-size scale / n with n = 2^depth, the faces' alpha (alpha - 0.01 n^2)
    // and the outline's (alpha - 0.1 n).
    struct Placement {
        float x, y, z, half;
        float faceAlpha, outlineAlpha;
    };

    Cubes();
    // Builds the octree.
    void setup(AM::ArchiveManager&) override;
    // Back to the coarsest level.
    void resetTriggers() override;
    // Any trigger, whatever its name and value, steps one level finer.
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    // "explode" and "alpha": value / 10; "zoom" and "bounce": the value.
    void updateSpline(float time, const std::string& name, float value) override;
    // Three rand() for each cube it draws.
    void update(float time, float deltaTime, float progress) override;

    Placement placement(const cube& c, int depth) const;

    cube root;
    float alpha;
    int level;
    float scale;
    float explode;
    float zoom;
    float bounce;

private:
    // A cube of the drawn level as this frame draws it.
    struct Drawn {
        Placement placement;
        // The outline's trembling, in degrees about x, y and z.
        float angle[3];
        // Which boxes it may share a draw with.
        Box::Clipping clipping;
    };

    void setupCube(cube* c, int depth);
    // Queues the cubes of the drawn level in depth-first order, drawing the
    // trembling of each in that order.
    void drawCube(const cube* c, int depth);
    // Draws what drawCube queued, layer by layer.
    void drawLevel();
    void drawLayer(int layer);
    // The faces, then the outlines, of the cubes of one layer that need the
    // renderer's clipping as given.
    void drawTogether(int layer, Box::Clipping clipping);
    void drawFaces(const Drawn& d);
    void drawOutline(const Drawn& d);
    static Box::Colour faceColour(const Placement& p);
    static Box::Colour outlineColour(const Placement& p);

    std::vector<Drawn> mQueued;
    // The queued cubes that can reach the window, in queued order.
    std::vector<Drawn> mDrawn;
    BoxLayers mLayers;
    Box::Colour mColour = Box::unknownColour();
};

#endif
