#include "clipbatch.h"

#include "tn_glinclude.h"

#include <cstddef>

namespace {

// Corners in strip order, split into triangles 0 1 2 and 2 1 3, which wind the same way.
const int kStripOrder[6] = {0, 1, 2, 2, 1, 3};
const int kQuadOrder[4] = {0, 1, 2, 3};

// The sides of the view volume (-w <= x, y, z <= w) a vertex is beyond, one
// bit each, as the GL's clip test finds them.
unsigned outsideBits(const float clip[4]) {
    // The comparisons are negated so that a NaN counts as beyond. With w = 2, x = 3 sets bit 1 and
    // y = -3 sets bit 2.
    const float w = clip[3];
    unsigned bits = 0;
    for (int i = 0; i < 3; ++i) {
        if (!(clip[i] >= -w))
            bits |= 1u << (2 * i);
        if (!(clip[i] <= w))
            bits |= 2u << (2 * i);
    }
    return bits;
}

} // namespace

ClipBatch::ClipBatch(Shape shape, Colouring colouring)
    : mShape(shape), mColouring(colouring), mProjection(StackMatrix::identity()),
      mModelview(StackMatrix::identity()) {}

void ClipBatch::begin() {
    mVertices.clear();
    mCrossing.clear();
    glGetFloatv(GL_PROJECTION_MATRIX, mProjection.m);
    glGetFloatv(GL_MODELVIEW_MATRIX, mModelview.m);
}

// The matrix must lead all the way to clip space, projection included, since the result is tested
// against w here and drawn without a further transform.
void ClipBatch::add(const StackMatrix& matrix, const Corner (&corners)[4], float red, float green, float blue,
                    float alpha) {
    Vertex moved[4];
    unsigned anyOutside = 0, allOutside = ~0u;
    for (int i = 0; i < 4; ++i) {
        Vertex& v = moved[i];
        matrix.transform(corners[i].x, corners[i].y, corners[i].z, v.position);
        const unsigned bits = outsideBits(v.position);
        // Corners with bits 1, 1, 2, 2 give 3 for any and 0 for all: the quad spans the view and
        // is kept as crossing. Four corners with bit 1 share a side, and the quad is dropped.
        anyOutside |= bits;
        allOutside &= bits;
        v.colour[0] = red;
        v.colour[1] = green;
        v.colour[2] = blue;
        v.colour[3] = alpha;
        v.texture[0] = corners[i].s;
        v.texture[1] = corners[i].t;
    }
    // Wholly beyond one side it draws nothing, and its draw is nobody's.
    if (allOutside != 0)
        return;
    if (mShape == kStrips)
        for (int i : kStripOrder)
            mVertices.push_back(moved[i]);
    else
        for (int i : kQuadOrder)
            mVertices.push_back(moved[i]);
    // One flag for each quad kept, in step with its four or six vertices; drawRun finds the
    // vertices by that ratio.
    mCrossing.push_back(anyOutside != 0);
}

// Drops whatever was gathered before and leaves the batch empty. Under the identity the corners
// are clip coordinates already, so the speck spans a hundredth of the viewport and lies inside the
// view as a single plain run.
void ClipBatch::drawSpeck(bool textured) {
    const float h = 0.01f;
    const Corner speck[4] = {{-h, -h, 0, 0, 0}, {h, -h, 0, 1, 0}, {h, h, 0, 1, 1}, {-h, h, 0, 0, 1}};
    begin();
    add(StackMatrix::identity(), speck, 1, 1, 1, 1);
    draw(textured);
    begin();
}

// Must follow the same rule as the loop in draw(): one for each crossing quad and one for each
// unbroken run of others.
int ClipBatch::draws() const {
    int count = 0;
    bool inRun = false;
    for (bool crossing : mCrossing) {
        if (crossing)
            ++count;
        else if (!inRun)
            ++count;
        inRun = !crossing;
    }
    return count;
}

void ClipBatch::drawRun(int first, int count) const {
    const int perPrimitive = mShape == kStrips ? 6 : 4;
    glDrawArrays(mShape == kStrips ? GL_TRIANGLES : GL_QUADS, first * perPrimitive, count * perPrimitive);
}

void ClipBatch::draw(bool textured) const {
    // Also keeps mVertices[0] below from being taken of an empty vector.
    if (mCrossing.empty())
        return;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // Flat, each primitive has its colour unrounded; interpolated, even equal
    // corners round under perspective.
    GLint shading = GL_SMOOTH;
    // The shade model is server state, which the client attribute push does not save, so it is
    // kept by hand.
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    if (mColouring == kPerPrimitive)
        glShadeModel(GL_FLAT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Only these arrays may feed the draw: a scene player leaves its own on.
    for (GLenum other :
         {GL_NORMAL_ARRAY, GL_SECONDARY_COLOR_ARRAY, GL_FOG_COORD_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY})
        glDisableClientState(other);
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The pointers lead into mVertices itself, so it must not change until the draws are issued.
    glVertexPointer(4, GL_FLOAT, stride, mVertices[0].position);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, stride, mVertices[0].colour);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, mVertices[0].texture);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    const int primitives = static_cast<int>(mCrossing.size());
    int runStart = 0;
    // Goes one past the end to send the last run. Flags 0 0 1 0 give three draws: quads 0 and 1
    // together, quad 2 alone, then quad 3.
    for (int i = 0; i <= primitives; ++i) {
        if (i < primitives && !mCrossing[i])
            continue;
        if (i > runStart)
            drawRun(runStart, i - runStart);
        if (i < primitives)
            drawRun(i, 1);
        runStart = i + 1;
    }
    GL_REPORT_ERROR("clipbatch", __LINE__, "glDrawArrays()");

    glPopClientAttrib();
    glShadeModel(static_cast<GLenum>(shading));
    // A pop acts on the stack of the current mode, so each is selected first and the caller's mode
    // comes back last.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
}
