#ifndef LIGHTING_H
#define LIGHTING_H

#include "tn_effect3d.h"

#include <string>
#include <vector>

// "lighting": twenty grey bolts stretched across the view, each a chain of 50
// points swinging about a straight line on phases of their own, drawn as
// additive line segments that fade toward both ends. The phases advance with
// the frame step, so the bolts stand still while the demo is paused.
class Lighting : public Tolvenhark::Effect3D {
public:
    static const int kBolts = 20;
    static const int kPoints = 50;

    // One control point. The two end points hold the end's position in phase.
    struct point {
        float phase[3];
        float speed[3];
        float amplitude;
    };
    struct flash {
        std::vector<point> points;
        float r, g, b;
    };
    // One vertex of a bolt's line segments, with the alpha of its colour.
    struct Vertex {
        float x, y, z, alpha;
    };
    static const int kVertices = 2 * (kPoints - 1);

    Lighting();
    // Makes the bolts from rand(), in a fixed order of calls.
    void setup(AM::ArchiveManager&) override;
    // "alpha" and "mod", each value / 10.
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // 5 for the first 30 percent of the bolts, 4 up to 60 percent, then 3.
    static float lineWidth(int bolt, int count);
    // One frame of a bolt: its kVertices segment ends, and its phases advanced by
    // deltaTime as they are used. The first end of each segment has its offset
    // scaled by mod, the second not.
    static void trace(flash& bolt, float mod, float alpha, float deltaTime, Vertex out[kVertices]);

    std::vector<flash> flashes;
    float alpha;
    float mod;
};

#endif
