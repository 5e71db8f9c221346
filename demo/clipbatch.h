#ifndef CLIPBATCH_H
#define CLIPBATCH_H

#include "stackmatrix.h"

#include <vector>

// Many small primitives, each on a matrix of its own, drawn in a few draws with
// the very corners of one draw each. Their corners are moved on the CPU
// (StackMatrix) and sent in clip coordinates, both GL matrices identity for
// the draw. The GL rounds the vertices of a draw that holds a primitive
// crossing the edge of the view differently (it clips that whole draw), so a
// run of primitives wholly inside goes in one draw and a crossing one alone,
// in the order they were added. Whether the pixels are those of one draw each
// too depends on the colouring (below).
// Holds its vertices between frames, so a frame allocates nothing.
class ClipBatch {
public:
    // Each primitive has four corners: a quad, or a strip of two triangles
    // (0, 1, 2 and 2, 1, 3).
    enum Shape { kQuads, kStrips };
    struct Corner {
        float x, y, z;
        float s, t;
    };

    // How the GL gets each primitive's one colour. A primitive drawn alone,
    // its colour given once before it, gets that colour unrounded. Flat
    // (kPerPrimitive), so does each primitive of the batch: strips then draw
    // the very pixels of one draw each, but quads this renderer textures
    // otherwise when flat, on about one in twenty. Interpolated between the
    // equal corners (kInterpolated), the colour comes out unrounded where
    // every corner's w is 1, drawn without perspective; under perspective it
    // is rounded through the corners' depth and now and then ends a step off.
    enum Colouring { kInterpolated, kPerPrimitive };

    ClipBatch(Shape shape, Colouring colouring);

    // Empties the batch and takes the current GL matrices to build on.
    void begin();
    const StackMatrix& modelview() const { return mModelview; }
    // What the GL would move a vertex by with that modelview on the stack.
    StackMatrix through(const StackMatrix& modelview) const { return mProjection.times(modelview); }

    // One primitive, its corners moved by the matrix, in one colour; left out
    // when it lies wholly beyond one side of the view, where it draws nothing.
    void add(const StackMatrix& matrix, const Corner (&corners)[4], float red, float green, float blue,
             float alpha);
    // Draws what was added, with texture coordinates or without; puts back the
    // matrices, the matrix mode and the client arrays. The current colour and
    // texture coordinate are the caller's to set after.
    void draw(bool textured) const;

    // Draws one speck in the middle of the view with the GL state of the
    // moment, as the first frame would draw, so that the GL makes what that
    // draw needs; for an effect's setup, inside a HiddenDraw. Leaves the batch
    // empty.
    void drawSpeck(bool textured);

    int primitives() const { return static_cast<int>(mCrossing.size()); }
    // How many draws draw() makes.
    int draws() const;

private:
    struct Vertex {
        float position[4];
        float colour[4];
        float texture[2];
    };
    void drawRun(int first, int count) const;

    Shape mShape;
    Colouring mColouring;
    StackMatrix mProjection;
    StackMatrix mModelview;
    std::vector<Vertex> mVertices;
    std::vector<bool> mCrossing; // per primitive: some corner outside the view
};

#endif
