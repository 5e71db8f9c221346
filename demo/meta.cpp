/*
 * Draws a set of moving balls as one smooth skin, by marching cubes over a field to which each
 * ball adds. On update the scene node's matrix is applied, the balls move and drawSurface clears
 * the grids, then starts a flood fill from the cell each ball lies in. The fill asks enter whether
 * a cell matters, which sums the field at its corners on demand, and hands accepted cells to
 * buildCell and drawCell. The grids and the stack belong to the file and not to an object, so one
 * object's drawSurface must finish before another's begins.
 */
#include "meta.h"

#include "effectrandom.h"
#include "pk_drev.h"
#include "pk_exception.h"
#include "pk_glextensions.h"
#include "pk_node.h"
#include "tn_assert.h"
#include "tn_glinclude.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Grid points are the corners of cells, so the last cell of a row reads a point one step further
// on. kGridSide therefore has to be at least kCellSide + 1, or getEnergy would index a wrong row
// or run past the grid.
const int kGridPoints = Meta::kGridSide * Meta::kGridSide * Meta::kGridSide;
const int kCells = Meta::kCellSide * Meta::kCellSide * Meta::kCellSide;
// A ball coordinate of 0.6 is grid position 12, which kGridCentre moves to the node's origin. The
// step belongs together with the factor 20 in drawSurface: changing one alone would start the
// fills in the wrong cells.
const float kGridStep = 0.05f; // one grid step in the balls' space
const float kDrawScale = 0.1f; // one grid step in the node's frame
const float kGridCentre = 12.0f;

// The working grids of one frame, shared by every Meta object.
float gridEnergy[kGridPoints];
// Holds 1 where gridEnergy is valid for this frame. It must be cleared once the balls have moved,
// or the skin would be built from their old places.
unsigned char gridEnergyComputed[kGridPoints];
// Marks the cells already tested, including those found empty. This is what ends the fill, and
// what keeps a blob that holds two balls from being drawn twice.
unsigned char gridVisited[kCells];
int energyComputed = 0;

// A cell on the fill's stack: its corner case and the next neighbour to visit.
struct PendingCell {
    // A byte for each coordinate is enough only while kCellSide is at most 256; the casts in
    // pendingCell would wrap larger values silently. The corner case is stored so that buildCell
    // need not test the eight corners again.
    unsigned char x, y, z;
    unsigned char corners;
    unsigned char nextNeighbour;
};
// Every cell is pushed at most once a frame, so the stack never holds more.
PendingCell pendingCells[kCells];

// Starts at neighbour 0, so all six directions are tried before the cell is drawn.
PendingCell pendingCell(int x, int y, int z, int corners) {
    return PendingCell{static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                       static_cast<unsigned char>(z), static_cast<unsigned char>(corners), 0};
}

// The order a triangle's three table entries are drawn in.
const int kOutward[3] = {0, 2, 1};

// Steps to the six cells that share a face. A surface leaving a cell passes through one of its
// faces, so these are enough to follow a connected blob; diagonal cells are reached in two or
// three steps.
const int kNeighbours[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

// Has to be asked before enter, which indexes gridVisited unchecked. A blob that reaches the
// border is cut open there, since no cell beyond it is drawn.
bool insideCells(int x, int y, int z) {
    return x >= 0 && x < Meta::kCellSide && y >= 0 && y < Meta::kCellSide && z >= 0 && z < Meta::kCellSide;
}

// Rejects vectors that have no usable direction: NaN or infinite ones, as a zero distance produces
// in calcNormal, and ones too short to be divided by their length.
bool canNormalise(const MathBase::Vector3f& v) {
    const float length = v.length();
    return std::isfinite(length) && length > 1E-10;
}

} // namespace

// Corner offsets in grid steps, 0 to 3 at the lower y and 4 to 7 above them. The index is also the
// bit number in a cell's corner case, so the order is tied to edges and gridTriangles.
const float Meta::vertices[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                    {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};

// Each pair runs from the lower coordinate to the higher one. Cells that share an edge thus
// interpolate it in the same direction from the same cached energies and get the same mu, which
// keeps their triangles joined.
const int Meta::edges[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                                {7, 6}, {4, 7}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};

// clang-format off
const int Meta::gridTriangles[256][16] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 3, 9, 8, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 1, 2, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 2, 11, 0, 2, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 8, 3, 2, 11, 8, 11, 9, 8, -1, -1, -1, -1, -1, -1, -1},
    {3, 10, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 10, 2, 8, 10, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 2, 3, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 10, 2, 1, 9, 10, 9, 8, 10, -1, -1, -1, -1, -1, -1, -1},
    {3, 11, 1, 10, 11, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 11, 1, 0, 8, 11, 8, 10, 11, -1, -1, -1, -1, -1, -1, -1},
    {3, 9, 0, 3, 10, 9, 10, 11, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 8, 11, 11, 8, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 3, 0, 7, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 1, 9, 4, 7, 1, 7, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 4, 7, 3, 0, 4, 1, 2, 11, -1, -1, -1, -1, -1, -1, -1},
    {9, 2, 11, 9, 0, 2, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1},
    {2, 11, 9, 2, 9, 7, 2, 7, 3, 7, 9, 4, -1, -1, -1, -1},
    {8, 4, 7, 3, 10, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 4, 7, 10, 2, 4, 2, 0, 4, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 1, 8, 4, 7, 2, 3, 10, -1, -1, -1, -1, -1, -1, -1},
    {4, 7, 10, 9, 4, 10, 9, 10, 2, 9, 2, 1, -1, -1, -1, -1},
    {3, 11, 1, 3, 10, 11, 7, 8, 4, -1, -1, -1, -1, -1, -1, -1},
    {1, 10, 11, 1, 4, 10, 1, 0, 4, 7, 10, 4, -1, -1, -1, -1},
    {4, 7, 8, 9, 0, 10, 9, 10, 11, 10, 0, 3, -1, -1, -1, -1},
    {4, 7, 10, 4, 10, 9, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, 0, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 5, 4, 1, 5, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 5, 4, 8, 3, 5, 3, 1, 5, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 9, 5, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 1, 2, 11, 4, 9, 5, -1, -1, -1, -1, -1, -1, -1},
    {5, 2, 11, 5, 4, 2, 4, 0, 2, -1, -1, -1, -1, -1, -1, -1},
    {2, 11, 5, 3, 2, 5, 3, 5, 4, 3, 4, 8, -1, -1, -1, -1},
    {9, 5, 4, 2, 3, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 10, 2, 0, 8, 10, 4, 9, 5, -1, -1, -1, -1, -1, -1, -1},
    {0, 5, 4, 0, 1, 5, 2, 3, 10, -1, -1, -1, -1, -1, -1, -1},
    {2, 1, 5, 2, 5, 8, 2, 8, 10, 4, 8, 5, -1, -1, -1, -1},
    {11, 3, 10, 11, 1, 3, 9, 5, 4, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 5, 0, 8, 1, 8, 11, 1, 8, 10, 11, -1, -1, -1, -1},
    {5, 4, 0, 5, 0, 10, 5, 10, 11, 10, 0, 3, -1, -1, -1, -1},
    {5, 4, 8, 5, 8, 11, 11, 8, 10, -1, -1, -1, -1, -1, -1, -1},
    {9, 7, 8, 5, 7, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 3, 0, 9, 5, 3, 5, 7, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 7, 8, 0, 1, 7, 1, 5, 7, -1, -1, -1, -1, -1, -1, -1},
    {1, 5, 3, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 7, 8, 9, 5, 7, 11, 1, 2, -1, -1, -1, -1, -1, -1, -1},
    {11, 1, 2, 9, 5, 0, 5, 3, 0, 5, 7, 3, -1, -1, -1, -1},
    {8, 0, 2, 8, 2, 5, 8, 5, 7, 11, 5, 2, -1, -1, -1, -1},
    {2, 11, 5, 2, 5, 3, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1},
    {7, 9, 5, 7, 8, 9, 3, 10, 2, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 7, 9, 7, 2, 9, 2, 0, 2, 7, 10, -1, -1, -1, -1},
    {2, 3, 10, 0, 1, 8, 1, 7, 8, 1, 5, 7, -1, -1, -1, -1},
    {10, 2, 1, 10, 1, 7, 7, 1, 5, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 8, 8, 5, 7, 11, 1, 3, 11, 3, 10, -1, -1, -1, -1},
    {5, 7, 0, 5, 0, 9, 7, 10, 0, 1, 0, 11, 10, 11, 0, -1},
    {10, 11, 0, 10, 0, 3, 11, 5, 0, 8, 0, 7, 5, 7, 0, -1},
    {10, 11, 5, 7, 10, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 6, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 5, 11, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 1, 5, 11, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 3, 1, 9, 8, 5, 11, 6, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 5, 2, 6, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 5, 1, 2, 6, 3, 0, 8, -1, -1, -1, -1, -1, -1, -1},
    {9, 6, 5, 9, 0, 6, 0, 2, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 9, 8, 5, 8, 2, 5, 2, 6, 3, 2, 8, -1, -1, -1, -1},
    {2, 3, 10, 11, 6, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 0, 8, 10, 2, 0, 11, 6, 5, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 2, 3, 10, 5, 11, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 11, 6, 1, 9, 2, 9, 10, 2, 9, 8, 10, -1, -1, -1, -1},
    {6, 3, 10, 6, 5, 3, 5, 1, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 10, 0, 10, 5, 0, 5, 1, 5, 10, 6, -1, -1, -1, -1},
    {3, 10, 6, 0, 3, 6, 0, 6, 5, 0, 5, 9, -1, -1, -1, -1},
    {6, 5, 9, 6, 9, 10, 10, 9, 8, -1, -1, -1, -1, -1, -1, -1},
    {5, 11, 6, 4, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 3, 0, 4, 7, 3, 6, 5, 11, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 5, 11, 6, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1},
    {11, 6, 5, 1, 9, 7, 1, 7, 3, 7, 9, 4, -1, -1, -1, -1},
    {6, 1, 2, 6, 5, 1, 4, 7, 8, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 5, 5, 2, 6, 3, 0, 4, 3, 4, 7, -1, -1, -1, -1},
    {8, 4, 7, 9, 0, 5, 0, 6, 5, 0, 2, 6, -1, -1, -1, -1},
    {7, 3, 9, 7, 9, 4, 3, 2, 9, 5, 9, 6, 2, 6, 9, -1},
    {3, 10, 2, 7, 8, 4, 11, 6, 5, -1, -1, -1, -1, -1, -1, -1},
    {5, 11, 6, 4, 7, 2, 4, 2, 0, 2, 7, 10, -1, -1, -1, -1},
    {0, 1, 9, 4, 7, 8, 2, 3, 10, 5, 11, 6, -1, -1, -1, -1},
    {9, 2, 1, 9, 10, 2, 9, 4, 10, 7, 10, 4, 5, 11, 6, -1},
    {8, 4, 7, 3, 10, 5, 3, 5, 1, 5, 10, 6, -1, -1, -1, -1},
    {5, 1, 10, 5, 10, 6, 1, 0, 10, 7, 10, 4, 0, 4, 10, -1},
    {0, 5, 9, 0, 6, 5, 0, 3, 6, 10, 6, 3, 8, 4, 7, -1},
    {6, 5, 9, 6, 9, 10, 4, 7, 9, 7, 10, 9, -1, -1, -1, -1},
    {11, 4, 9, 6, 4, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 11, 6, 4, 9, 11, 0, 8, 3, -1, -1, -1, -1, -1, -1, -1},
    {11, 0, 1, 11, 6, 0, 6, 4, 0, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 1, 8, 1, 6, 8, 6, 4, 6, 1, 11, -1, -1, -1, -1},
    {1, 4, 9, 1, 2, 4, 2, 6, 4, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 1, 2, 9, 2, 4, 9, 2, 6, 4, -1, -1, -1, -1},
    {0, 2, 4, 4, 2, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 2, 8, 2, 4, 4, 2, 6, -1, -1, -1, -1, -1, -1, -1},
    {11, 4, 9, 11, 6, 4, 10, 2, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 2, 2, 8, 10, 4, 9, 11, 4, 11, 6, -1, -1, -1, -1},
    {3, 10, 2, 0, 1, 6, 0, 6, 4, 6, 1, 11, -1, -1, -1, -1},
    {6, 4, 1, 6, 1, 11, 4, 8, 1, 2, 1, 10, 8, 10, 1, -1},
    {9, 6, 4, 9, 3, 6, 9, 1, 3, 10, 6, 3, -1, -1, -1, -1},
    {8, 10, 1, 8, 1, 0, 10, 6, 1, 9, 1, 4, 6, 4, 1, -1},
    {3, 10, 6, 3, 6, 0, 0, 6, 4, -1, -1, -1, -1, -1, -1, -1},
    {6, 4, 8, 10, 6, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 11, 6, 7, 8, 11, 8, 9, 11, -1, -1, -1, -1, -1, -1, -1},
    {0, 7, 3, 0, 11, 7, 0, 9, 11, 6, 7, 11, -1, -1, -1, -1},
    {11, 6, 7, 1, 11, 7, 1, 7, 8, 1, 8, 0, -1, -1, -1, -1},
    {11, 6, 7, 11, 7, 1, 1, 7, 3, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 6, 1, 6, 8, 1, 8, 9, 8, 6, 7, -1, -1, -1, -1},
    {2, 6, 9, 2, 9, 1, 6, 7, 9, 0, 9, 3, 7, 3, 9, -1},
    {7, 8, 0, 7, 0, 6, 6, 0, 2, -1, -1, -1, -1, -1, -1, -1},
    {7, 3, 2, 6, 7, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 10, 11, 6, 8, 11, 8, 9, 8, 6, 7, -1, -1, -1, -1},
    {2, 0, 7, 2, 7, 10, 0, 9, 7, 6, 7, 11, 9, 11, 7, -1},
    {1, 8, 0, 1, 7, 8, 1, 11, 7, 6, 7, 11, 2, 3, 10, -1},
    {10, 2, 1, 10, 1, 7, 11, 6, 1, 6, 7, 1, -1, -1, -1, -1},
    {8, 9, 6, 8, 6, 7, 9, 1, 6, 10, 6, 3, 1, 3, 6, -1},
    {0, 9, 1, 10, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 8, 0, 7, 0, 6, 3, 10, 0, 10, 6, 0, -1, -1, -1, -1},
    {7, 10, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 6, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 10, 7, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 10, 7, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 1, 9, 8, 3, 1, 10, 7, 6, -1, -1, -1, -1, -1, -1, -1},
    {11, 1, 2, 6, 10, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 3, 0, 8, 6, 10, 7, -1, -1, -1, -1, -1, -1, -1},
    {2, 9, 0, 2, 11, 9, 6, 10, 7, -1, -1, -1, -1, -1, -1, -1},
    {6, 10, 7, 2, 11, 3, 11, 8, 3, 11, 9, 8, -1, -1, -1, -1},
    {7, 2, 3, 6, 2, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 0, 8, 7, 6, 0, 6, 2, 0, -1, -1, -1, -1, -1, -1, -1},
    {2, 7, 6, 2, 3, 7, 0, 1, 9, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 2, 1, 8, 6, 1, 9, 8, 8, 7, 6, -1, -1, -1, -1},
    {11, 7, 6, 11, 1, 7, 1, 3, 7, -1, -1, -1, -1, -1, -1, -1},
    {11, 7, 6, 1, 7, 11, 1, 8, 7, 1, 0, 8, -1, -1, -1, -1},
    {0, 3, 7, 0, 7, 11, 0, 11, 9, 6, 11, 7, -1, -1, -1, -1},
    {7, 6, 11, 7, 11, 8, 8, 11, 9, -1, -1, -1, -1, -1, -1, -1},
    {6, 8, 4, 10, 8, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 6, 10, 3, 0, 6, 0, 4, 6, -1, -1, -1, -1, -1, -1, -1},
    {8, 6, 10, 8, 4, 6, 9, 0, 1, -1, -1, -1, -1, -1, -1, -1},
    {9, 4, 6, 9, 6, 3, 9, 3, 1, 10, 3, 6, -1, -1, -1, -1},
    {6, 8, 4, 6, 10, 8, 2, 11, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 3, 0, 10, 0, 6, 10, 0, 4, 6, -1, -1, -1, -1},
    {4, 10, 8, 4, 6, 10, 0, 2, 9, 2, 11, 9, -1, -1, -1, -1},
    {11, 9, 3, 11, 3, 2, 9, 4, 3, 10, 3, 6, 4, 6, 3, -1},
    {8, 2, 3, 8, 4, 2, 4, 6, 2, -1, -1, -1, -1, -1, -1, -1},
    {0, 4, 2, 4, 6, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 2, 3, 4, 2, 4, 6, 4, 3, 8, -1, -1, -1, -1},
    {1, 9, 4, 1, 4, 2, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1},
    {8, 1, 3, 8, 6, 1, 8, 4, 6, 6, 11, 1, -1, -1, -1, -1},
    {11, 1, 0, 11, 0, 6, 6, 0, 4, -1, -1, -1, -1, -1, -1, -1},
    {4, 6, 3, 4, 3, 8, 6, 11, 3, 0, 3, 9, 11, 9, 3, -1},
    {11, 9, 4, 6, 11, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 5, 7, 6, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 4, 9, 5, 10, 7, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 0, 1, 5, 4, 0, 7, 6, 10, -1, -1, -1, -1, -1, -1, -1},
    {10, 7, 6, 8, 3, 4, 3, 5, 4, 3, 1, 5, -1, -1, -1, -1},
    {9, 5, 4, 11, 1, 2, 7, 6, 10, -1, -1, -1, -1, -1, -1, -1},
    {6, 10, 7, 1, 2, 11, 0, 8, 3, 4, 9, 5, -1, -1, -1, -1},
    {7, 6, 10, 5, 4, 11, 4, 2, 11, 4, 0, 2, -1, -1, -1, -1},
    {3, 4, 8, 3, 5, 4, 3, 2, 5, 11, 5, 2, 10, 7, 6, -1},
    {7, 2, 3, 7, 6, 2, 5, 4, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, 0, 8, 6, 0, 6, 2, 6, 8, 7, -1, -1, -1, -1},
    {3, 6, 2, 3, 7, 6, 1, 5, 0, 5, 4, 0, -1, -1, -1, -1},
    {6, 2, 8, 6, 8, 7, 2, 1, 8, 4, 8, 5, 1, 5, 8, -1},
    {9, 5, 4, 11, 1, 6, 1, 7, 6, 1, 3, 7, -1, -1, -1, -1},
    {1, 6, 11, 1, 7, 6, 1, 0, 7, 8, 7, 0, 9, 5, 4, -1},
    {4, 0, 11, 4, 11, 5, 0, 3, 11, 6, 11, 7, 3, 7, 11, -1},
    {7, 6, 11, 7, 11, 8, 5, 4, 11, 4, 8, 11, -1, -1, -1, -1},
    {6, 9, 5, 6, 10, 9, 10, 8, 9, -1, -1, -1, -1, -1, -1, -1},
    {3, 6, 10, 0, 6, 3, 0, 5, 6, 0, 9, 5, -1, -1, -1, -1},
    {0, 10, 8, 0, 5, 10, 0, 1, 5, 5, 6, 10, -1, -1, -1, -1},
    {6, 10, 3, 6, 3, 5, 5, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 9, 5, 10, 9, 10, 8, 10, 5, 6, -1, -1, -1, -1},
    {0, 10, 3, 0, 6, 10, 0, 9, 6, 5, 6, 9, 1, 2, 11, -1},
    {10, 8, 5, 10, 5, 6, 8, 0, 5, 11, 5, 2, 0, 2, 5, -1},
    {6, 10, 3, 6, 3, 5, 2, 11, 3, 11, 5, 3, -1, -1, -1, -1},
    {5, 8, 9, 5, 2, 8, 5, 6, 2, 3, 8, 2, -1, -1, -1, -1},
    {9, 5, 6, 9, 6, 0, 0, 6, 2, -1, -1, -1, -1, -1, -1, -1},
    {1, 5, 8, 1, 8, 0, 5, 6, 8, 3, 8, 2, 6, 2, 8, -1},
    {1, 5, 6, 2, 1, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 6, 1, 6, 11, 3, 8, 6, 5, 6, 9, 8, 9, 6, -1},
    {11, 1, 0, 11, 0, 6, 9, 5, 0, 5, 6, 0, -1, -1, -1, -1},
    {0, 3, 8, 5, 6, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 5, 11, 7, 5, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 5, 11, 10, 7, 5, 8, 3, 0, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 7, 5, 11, 10, 1, 9, 0, -1, -1, -1, -1, -1, -1, -1},
    {11, 7, 5, 11, 10, 7, 9, 8, 1, 8, 3, 1, -1, -1, -1, -1},
    {10, 1, 2, 10, 7, 1, 7, 5, 1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 1, 2, 7, 1, 7, 5, 7, 2, 10, -1, -1, -1, -1},
    {9, 7, 5, 9, 2, 7, 9, 0, 2, 2, 10, 7, -1, -1, -1, -1},
    {7, 5, 2, 7, 2, 10, 5, 9, 2, 3, 2, 8, 9, 8, 2, -1},
    {2, 5, 11, 2, 3, 5, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1},
    {8, 2, 0, 8, 5, 2, 8, 7, 5, 11, 2, 5, -1, -1, -1, -1},
    {9, 0, 1, 5, 11, 3, 5, 3, 7, 3, 11, 2, -1, -1, -1, -1},
    {9, 8, 2, 9, 2, 1, 8, 7, 2, 11, 2, 5, 7, 5, 2, -1},
    {1, 3, 5, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 7, 0, 7, 1, 1, 7, 5, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 3, 9, 3, 5, 5, 3, 7, -1, -1, -1, -1, -1, -1, -1},
    {9, 8, 7, 5, 9, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 8, 4, 5, 11, 8, 11, 10, 8, -1, -1, -1, -1, -1, -1, -1},
    {5, 0, 4, 5, 10, 0, 5, 11, 10, 10, 3, 0, -1, -1, -1, -1},
    {0, 1, 9, 8, 4, 11, 8, 11, 10, 11, 4, 5, -1, -1, -1, -1},
    {11, 10, 4, 11, 4, 5, 10, 3, 4, 9, 4, 1, 3, 1, 4, -1},
    {2, 5, 1, 2, 8, 5, 2, 10, 8, 4, 5, 8, -1, -1, -1, -1},
    {0, 4, 10, 0, 10, 3, 4, 5, 10, 2, 10, 1, 5, 1, 10, -1},
    {0, 2, 5, 0, 5, 9, 2, 10, 5, 4, 5, 8, 10, 8, 5, -1},
    {9, 4, 5, 2, 10, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 5, 11, 3, 5, 2, 3, 4, 5, 3, 8, 4, -1, -1, -1, -1},
    {5, 11, 2, 5, 2, 4, 4, 2, 0, -1, -1, -1, -1, -1, -1, -1},
    {3, 11, 2, 3, 5, 11, 3, 8, 5, 4, 5, 8, 0, 1, 9, -1},
    {5, 11, 2, 5, 2, 4, 1, 9, 2, 9, 4, 2, -1, -1, -1, -1},
    {8, 4, 5, 8, 5, 3, 3, 5, 1, -1, -1, -1, -1, -1, -1, -1},
    {0, 4, 5, 1, 0, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 4, 5, 8, 5, 3, 9, 0, 5, 0, 3, 5, -1, -1, -1, -1},
    {9, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 10, 7, 4, 9, 10, 9, 11, 10, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 4, 9, 7, 9, 10, 7, 9, 11, 10, -1, -1, -1, -1},
    {1, 11, 10, 1, 10, 4, 1, 4, 0, 7, 4, 10, -1, -1, -1, -1},
    {3, 1, 4, 3, 4, 8, 1, 11, 4, 7, 4, 10, 11, 10, 4, -1},
    {4, 10, 7, 9, 10, 4, 9, 2, 10, 9, 1, 2, -1, -1, -1, -1},
    {9, 7, 4, 9, 10, 7, 9, 1, 10, 2, 10, 1, 0, 8, 3, -1},
    {10, 7, 4, 10, 4, 2, 2, 4, 0, -1, -1, -1, -1, -1, -1, -1},
    {10, 7, 4, 10, 4, 2, 8, 3, 4, 3, 2, 4, -1, -1, -1, -1},
    {2, 9, 11, 2, 7, 9, 2, 3, 7, 7, 4, 9, -1, -1, -1, -1},
    {9, 11, 7, 9, 7, 4, 11, 2, 7, 8, 7, 0, 2, 0, 7, -1},
    {3, 7, 11, 3, 11, 2, 7, 4, 11, 1, 11, 0, 4, 0, 11, -1},
    {1, 11, 2, 8, 7, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 1, 4, 1, 7, 7, 1, 3, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 1, 4, 1, 7, 0, 8, 1, 8, 7, 1, -1, -1, -1, -1},
    {4, 0, 3, 7, 4, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 8, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 11, 8, 11, 10, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 9, 3, 9, 10, 10, 9, 11, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 11, 0, 11, 8, 8, 11, 10, -1, -1, -1, -1, -1, -1, -1},
    {3, 1, 11, 10, 3, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 1, 10, 9, 9, 10, 8, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 9, 3, 9, 10, 1, 2, 9, 2, 10, 9, -1, -1, -1, -1},
    {0, 2, 10, 8, 0, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 2, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 8, 2, 8, 11, 11, 8, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 11, 2, 0, 9, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 8, 2, 8, 11, 0, 1, 8, 1, 11, 8, -1, -1, -1, -1},
    {1, 11, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 8, 9, 1, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 9, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 3, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
// clang-format on

Meta::Meta() : balls(nullptr), engine(nullptr) {}

// The balls are owned and are null until setup has run, which delete[] accepts. The engine is not
// deleted: it is only borrowed and must outlive the last update.
Meta::~Meta() {
    delete[] balls;
}

void Meta::setup(AM::ArchiveManager&) {
    makeBalls();
    // The texture is asked for as 2D with mipmaps. It needs no coordinates of its own, since
    // beginCells has them generated from the normals.
    environment = mTextureManager->loadTexture(
        "env.png",
        Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D | Pelkar::TextureFormat::MIPMAPS),
        "");
}

namespace {

// Maps 0 to 0.25 and 1 to 1.0, which are the grid positions 5 and 20. The lower margin leaves five
// cells beneath a ball for its skin.
float ballCoordinate() {
    return static_cast<float>(randomUnit() * 0.75 + 0.25);
}

} // namespace

void Meta::makeBalls() {
    // Allocated once, so a repeated setup scatters the same balls again instead of leaking the
    // array.
    if (!balls)
        balls = new ball[kBalls];
    for (int i = 0; i < kBalls; ++i) {
        ball& b = balls[i];
        b.strength = 0.005f;
        // One statement for each draw fixes the order in which the random numbers are used up; as
        // arguments of a single call they could be evaluated in any order.
        b.x = ballCoordinate();
        b.y = ballCoordinate();
        b.z = ballCoordinate();
        b.tx = ballCoordinate();
        b.ty = ballCoordinate();
        b.tz = ballCoordinate();
    }
}

// Targets come from the same range as the starting places. A ball moves straight from one such
// point to another, so it stays within that cube and its starting cell stays within the same
// bounds.
void Meta::newTarget(ball& b) {
    b.tx = ballCoordinate();
    b.ty = ballCoordinate();
    b.tz = ballCoordinate();
}

// Moves the balls toward their targets at a speed of 0.5. For example, a deltaTime of 0.02 gives a
// step of 0.01; with the target 0.5 away, along is 0.02 and each coordinate covers 2 percent of
// its remaining way.
void Meta::moveBalls(float deltaTime) {
    // Written as a negation so that a NaN stops here along with zero and negative times; it would
    // otherwise spread into the positions and stay there.
    if (!(deltaTime > 0.0f))
        return;
    const float step = 0.5f * deltaTime;
    for (int i = 0; i < kBalls; ++i) {
        ball& b = balls[i];
        const MathBase::Vector3f toTarget(b.tx - b.x, b.ty - b.y, b.tz - b.z);
        const float distanceSquared = toTarget.lengthSquared();
        // The step would overshoot, or the target is already reached: the ball rests for this
        // frame and gets a new target. The zero test also protects the division in the last
        // branch.
        if (step * step > distanceSquared || distanceSquared == 0.0f) {
            newTarget(b);
        } else if (step * step == distanceSquared) {
            // An exact hit lands on the target. The next call that moves the balls finds the
            // distance zero and draws a new target.
            b.x = b.tx;
            b.y = b.ty;
            b.z = b.tz;
        } else {
            const float along = step / std::sqrt(distanceSquared);
            b.x += toTarget.x * along;
            b.y += toTarget.y * along;
            b.z += toTarget.z * along;
        }
    }
}

// Counts the grid points summed since the last drawSurface of whichever object drew; values taken
// from the cache do not count.
int Meta::energyComputations() {
    return energyComputed;
}

// Sums a grid point at most once a frame. A point within the grid is a corner of eight cells, so
// the cache saves most of the work. The indices are not checked: callers must pass corners of
// cells that insideCells has accepted.
float Meta::getEnergy(int i, int j, int k) {
    const int index = i + kGridSide * j + kGridSide * kGridSide * k;
    if (gridEnergyComputed[index])
        return gridEnergy[index];
    const float px = kGridStep * i, py = kGridStep * j, pz = kGridStep * k;
    float sum = 0.0f;
    for (int n = 0; n < kBalls; ++n) {
        const ball& b = balls[n];
        const float dx = b.x - px, dy = b.y - py, dz = b.z - pz;
        // The field falls with the square of the distance: a ball 0.1 away adds 0.005 / 0.01 =
        // 0.5, one 0.2 away only 0.125. Where balls come close their shares add up, which makes
        // the blobs melt together.
        sum += b.strength / (dx * dx + dy * dy + dz * dz);
    }
    // A ball exactly on the point gives an infinite field: the largest float
    // keeps the interpolation along the point's edges finite.
    if (!(sum <= FLT_MAX))
        sum = FLT_MAX;
    gridEnergy[index] = sum;
    gridEnergyComputed[index] = 1;
    ++energyComputed;
    return sum;
}

// The field weakens outward, so the outward normal is its negative gradient: for a ball of
// strength s at distance d that is 2s times the offset over d to the fourth power, summed over the
// balls. The point arrives in grid steps and is scaled to the balls' space first. The nearest ball
// is noted for the fallback.
MathBase::Vector3f Meta::calcNormal(MathBase::Vector3f p) const {
    const MathBase::Vector3f q = p * kGridStep;
    MathBase::Vector3f falling;
    int nearest = 0;
    float nearestSquared = FLT_MAX;
    for (int n = 0; n < kBalls; ++n) {
        const ball& b = balls[n];
        const MathBase::Vector3f away = q - MathBase::Vector3f(b.x, b.y, b.z);
        const float d2 = away.lengthSquared();
        // For a point exactly on a ball this is zero times infinity, a NaN, which canNormalise
        // rejects further down.
        falling += away * (2.0f * b.strength / (d2 * d2));
        if (d2 < nearestSquared) {
            nearestSquared = d2;
            nearest = n;
        }
    }
    if (canNormalise(falling)) {
        falling.normalize();
        return falling;
    }
    // Balls in balance, or a point on a ball: the field gives no direction there.
    MathBase::Vector3f away = q - MathBase::Vector3f(balls[nearest].x, balls[nearest].y, balls[nearest].z);
    // Away from the nearest ball still leads out of the blob. On the ball itself this offset has
    // no length either, so a fixed upward vector keeps the lighting finite.
    if (canNormalise(away)) {
        away.normalize();
        return away;
    }
    return MathBase::Vector3f(0.0f, 1.0f, 0.0f);
}

// The offsets are exactly 0 or 1, so the casts to int lose nothing.
float Meta::cornerEnergy(int x, int y, int z, int corner) {
    const float* offset = vertices[corner];
    return getEnergy(x + static_cast<int>(offset[0]), y + static_cast<int>(offset[1]),
                     z + static_cast<int>(offset[2]));
}

// Tests a cell the first time it is met in a frame and tells whether the fill should go on through
// it. Bit k of corners is set when corner k lies below the level. A cell wholly inside a blob
// gives 0 and is accepted too: it has no triangles, but the fill must cross such cells to get from
// a ball to its skin.
bool Meta::enter(int x, int y, int z, int& corners) {
    unsigned char& visited = gridVisited[x + kCellSide * y + kCellSide * kCellSide * z];
    if (visited)
        return false;
    // Set before the corners are tested, so that a rejected cell is not tested again from its
    // other neighbours.
    visited = 1;
    corners = 0;
    for (int k = 0; k < 8; ++k)
        if (cornerEnergy(x, y, z, k) < kIsoLevel)
            corners |= 1 << k;
    // The value 255 means that all eight corners are below the level: the cell lies outside the
    // blobs and the fill stops here.
    return corners != 255;
}

// Turns one cell into an indexed triangle list. If only corner 0 is below the level, the case is 1
// and its row reads 0, 8, 3, the three edges that meet at corner 0; they are drawn in the order 0,
// 3, 8. Case 0 has an empty row and gives an empty mesh.
void Meta::buildCell(int x, int y, int z, int corners, CellMesh& mesh) {
    // The vertex number made for each edge, or -1 while there is none. Triangles that meet on an
    // edge share its vertex, so a cell has at most 12 vertices and each normal is worked out once.
    int slots[12];
    for (int& slot : slots)
        slot = -1;
    mesh.x = x;
    mesh.y = y;
    mesh.z = z;
    mesh.vertexCount = 0;
    mesh.indexCount = 0;
    const int* row = gridTriangles[corners];
    // A row holds at most five triangles, which is 15 entries, and a shorter one ends at its first
    // -1.
    for (int n = 0; n < 15 && row[n] != -1; ++n) {
        // The table winds each triangle toward the corners above the level,
        // the blobs' inside; with its second and third vertex swapped it
        // faces out, where the viewer is.
        const int edge = row[n - n % 3 + kOutward[n % 3]];
        if (slots[edge] < 0) {
            const float* a = vertices[edges[edge][0]];
            const float* b = vertices[edges[edge][1]];
            const float ea = cornerEnergy(x, y, z, edges[edge][0]);
            const float eb = cornerEnergy(x, y, z, edges[edge][1]);
            // This relies on the table naming just those edges whose ends lie on opposite sides of
            // the level: then ea and eb differ and mu stays within 0 and 1. With ea 10 below the
            // level and eb 30 above it, mu is 10 / 40 = 0.25, a quarter of the way from a to b.
            const float mu = (kIsoLevel - ea) / (eb - ea);
            const MathBase::Vector3f point(a[0] * (1 - mu) + b[0] * mu + x, a[1] * (1 - mu) + b[1] * mu + y,
                                           a[2] * (1 - mu) + b[2] * mu + z);
            // The normal is taken while the point is still in grid steps, as calcNormal expects,
            // and not from the centred and scaled position.
            const MathBase::Vector3f normal = calcNormal(point);
            float* position = mesh.positions[mesh.vertexCount];
            // Grid position 12 becomes 0, 5 becomes -0.7 and 20 becomes 0.8 in the node's frame.
            position[0] = (point.x - kGridCentre) * kDrawScale;
            position[1] = (point.y - kGridCentre) * kDrawScale;
            position[2] = (point.z - kGridCentre) * kDrawScale;
            float* n3 = mesh.normals[mesh.vertexCount];
            n3[0] = normal.x;
            n3[1] = normal.y;
            n3[2] = normal.z;
            slots[edge] = mesh.vertexCount++;
        }
        mesh.indices[mesh.indexCount++] = static_cast<unsigned char>(slots[edge]);
    }
}

// Draws the connected blob around a cell. The result is 0, with nothing drawn, when the cell is
// outside the grid, wholly below the level or already visited, as happens when an earlier ball's
// fill ran through the same blob; otherwise it is 1. The stack is an array because a recursion
// through a large blob could exhaust the call stack.
int Meta::drawVoxel(int x, int y, int z) {
    int corners = 0;
    if (!insideCells(x, y, z) || !enter(x, y, z, corners))
        return 0;
    int depth = 0;
    pendingCells[depth++] = pendingCell(x, y, z, corners);
    // Every cell is drawn in the same state and nothing else draws in between,
    // so the state is set once around the fill's draws: switching it for each
    // small draw would make the driver check its whole state every time.
    beginCells();
    while (depth > 0) {
        // The reference stays good across the push below, because the stack is a fixed array that
        // does not move. Its neighbour counter is advanced before the push, so the cell goes on
        // with the next direction once it is on top again.
        PendingCell& top = pendingCells[depth - 1];
        if (top.nextNeighbour < 6) {
            // Each neighbour's whole fill runs before this cell draws, as a
            // recursion would.
            const int* step = kNeighbours[top.nextNeighbour++];
            const int nx = top.x + step[0], ny = top.y + step[1], nz = top.z + step[2];
            if (insideCells(nx, ny, nz) && enter(nx, ny, nz, corners)) {
                TN_ASSERT(depth < kCells);
                pendingCells[depth++] = pendingCell(nx, ny, nz, corners);
            }
            // The loop now looks at the top again, which is the new neighbour if one was pushed.
            continue;
        }
        CellMesh mesh;
        buildCell(top.x, top.y, top.z, top.corners, mesh);
        drawCell(mesh);
        // Popped after the last use of top, which refers to this slot.
        --depth;
    }
    endCells();
    return 1;
}

// Has to run after the balls have moved, since the energies it caches hold for their present
// places. Without the clearing of gridVisited the fills would take the cells of the last frame as
// done and leave them out.
void Meta::drawSurface() {
    std::memset(gridVisited, 0, sizeof gridVisited);
    std::memset(gridEnergy, 0, sizeof gridEnergy);
    std::memset(gridEnergyComputed, 0, sizeof gridEnergyComputed);
    energyComputed = 0;
    // Multiplying by 20 divides by the grid step, and the cast drops the fraction: a coordinate of
    // 0.63 gives 12.6 and so cell 12, the one that holds the ball.
    for (int n = 0; n < kBalls; ++n) {
        const ball& b = balls[n];
        drawVoxel(static_cast<int>(20.0f * b.x), static_cast<int>(20.0f * b.y),
                  static_cast<int>(20.0f * b.z));
    }
}

// Sets up what drawCell relies on. Sphere mapping derives the texture coordinates from the
// normals, and culling drops back faces, so it depends on the outward winding made in buildCell.
// Texturing, depth test, lighting, colour material and culling are still on after endCells.
void Meta::beginCells() {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    environment.bind();
    // The scene may have left a buffer bound: the arrays below are in memory.
    Pelkar::GLExt::bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    Pelkar::GLExt::bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // An array left enabled by an earlier draw would make glDrawElements read through a pointer
    // that has nothing to do with this mesh.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// The arrays are read while glDrawElements runs, so the mesh has to live only until this returns
// and the fill can use a local one. Byte indices are enough for 12 vertices, and an empty mesh has
// a count of 0 and draws nothing.
void Meta::drawCell(const CellMesh& mesh) {
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions);
    glNormalPointer(GL_FLOAT, 0, mesh.normals);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_BYTE, mesh.indices);
}

// Ends the state that would disturb later draws: generated coordinates would replace their own,
// and the enabled arrays would still point at a mesh that is gone.
void Meta::endCells() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_S);
}

// Needs setup to have made the balls and engine to be set from outside. The time and the progress
// are not used: the motion follows deltaTime alone.
void Meta::update(float, float deltaTime, float) {
    TN_ASSERT_TEXT(engine != nullptr && balls != nullptr, "Meta needs its scene engine and setup");
    // Looked up by name on each call; if the scene has no such node, the exception leaves before
    // the matrix or the balls have changed.
    const Pelkar::Drev::Node* node = engine->findNode("metaball");
    if (node == nullptr)
        throw Pelkar::Exception("Node %s was not found in scene!", "metaball");
    // Multiplied onto the current matrix and not taken back here, so a caller that needs its own
    // matrix afterwards has to save it.
    glMultMatrixf(node->world.m);
    moveBalls(deltaTime);
    drawSurface();
}
