#ifndef CUBES_H
#define CUBES_H

#include "tn_effect3d.h"

#include <string>

// "cubes": one level of an octree of cubes four subdivisions deep, tumbling
// as one block; every trigger steps one level finer (beyond the finest nothing
// is drawn), and splines spread the cubes apart, zoom, bounce and fade them.
// Each cube is a faint additive box whose outline, trembling by up to a degree
// every frame, shows only behind the faces drawn before it. It leaves the depth
// function GL_GREATER, additive blending and the line width 3.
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
    void setupCube(cube* c, int depth);
    void drawCube(const cube* c, int depth);
};

#endif
