#ifndef META_H
#define META_H

#include "pk_texture.h"
#include "tn_effect3d.h"

#include "mb_vector3f.h"

namespace Pelkar {
namespace Drev {
class Engine;
}
} // namespace Pelkar

// "meta": ten metaballs drifting toward random targets, their summed field
// turned into a lit surface, sphere-mapped with "env.png", by marching cubes on
// a 24-point grid. It draws in the frame of the node "metaball" of the scene
// engine it is given (the "podium" player's), so that player must have drawn
// earlier in the same frame: its camera view, projection and depth buffer are
// what the blobs are drawn and depth-tested in.
// The balls are owned; the engine is not. The fill runs from every ball's cell
// through the cells the surface passes, on an explicit stack of fixed size, so
// no field can deepen the program's own stack.
class Meta : public Tolvenhark::Effect3D {
public:
    static const int kBalls = 10;
    static const int kGridSide = 24; // grid points per axis
    static const int kCellSide = 23; // cells per axis
    static constexpr float kIsoLevel = 0.75f;

    struct ball {
        float strength;
        float x, y, z;    // in [0.25, 1); one grid step is 0.05
        float tx, ty, tz; // the target it moves toward
    };

    // One cell's share of the surface, as drawn: a vertex for every edge the
    // surface crosses (node units) with its normal, and byte indices.
    struct CellMesh {
        int x, y, z; // the cell
        float positions[12][3];
        float normals[12][3];
        unsigned char indices[15];
        int vertexCount;
        int indexCount;
    };

    // The cube's corners in cell units, the two corners of every edge, and the
    // triangles of every corner case (bit k set: corner k below the level), as
    // triples of edges ending with -1.
    static const float vertices[8][3];
    static const int edges[12][2];
    static const int gridTriangles[256][16];

    Meta();
    ~Meta() override;
    Meta(const Meta&) = delete;
    Meta& operator=(const Meta&) = delete;

    void setup(AM::ArchiveManager& archives) override;
    void update(float time, float deltaTime, float progress) override;

    // Six rand() calls per ball: its place, then its target.
    void makeBalls();
    // Only a step forward in time moves them; a ball its step would overshoot
    // stays and draws a new target instead.
    void moveBalls(float deltaTime);
    // Clears the frame's grids, then fills and draws from every ball's cell.
    void drawSurface();

    // The field at grid point (i, j, k), each 0 to 23, computed once a frame.
    float getEnergy(int i, int j, int k);
    // Fills from cell (x, y, z), each 0 to 22, and draws every cell it reaches
    // after its neighbours; 1 when this cell was drawn.
    int drawVoxel(int x, int y, int z);
    // The unit direction the field falls in at p (grid units): away from the balls.
    MathBase::Vector3f calcNormal(MathBase::Vector3f p) const;

    // Field values computed since the grids were last cleared.
    static int energyComputations();

    Pelkar::Texture environment;
    ball* balls;                  // kBalls, owned; null until setup
    Pelkar::Drev::Engine* engine; // not owned

protected:
    // The GL layer. Every cell is one small draw from client arrays in memory,
    // in the state that beginCells sets (sphere-mapped, lit, depth-tested,
    // culled) and endCells partly takes back (texture generation and arrays).
    virtual void beginCells();
    virtual void drawCell(const CellMesh& mesh);
    virtual void endCells();

private:
    // Marks the cell visited and gives its corner case; false when it was
    // visited already or lies wholly outside the surface (case 255).
    bool enter(int x, int y, int z, int& corners);
    float cornerEnergy(int x, int y, int z, int corner);
    void buildCell(int x, int y, int z, int corners, CellMesh& mesh);
    void newTarget(ball& b);
};

#endif
