#ifndef BOX_H
#define BOX_H

// The translucent box of the geometry effects ("cubes", "infinity"): six quads
// around a centre, and an outline of six line loops drawn a hair larger so that
// it stays in front of the faces it borders. Beside the drawing, the arithmetic
// that lets an effect send many boxes in few draws: whether a box can reach the
// window at all, and which window pixels it can touch.
namespace Box {

struct Corner {
    float x, y, z;
};

const int kCorners = 24;

// The share of the half window that the view volume's sides are widened by
// before a box counts as outside: generous beside the 1.5-pixel half width of
// the outlines.
const float kViewMargin = 0.05f;

// How far beyond its corners' projections a box may touch pixels: the half
// width of a three-pixel line, the half pixel its ends may be moved to meet
// the pixel centres, and more for rounding.
const float kFootprintPad = 4.0f;

// The six faces' corners in drawing order, each face counter-clockwise seen
// from outside: top, bottom, left, right, front, back.
void faceCorners(float cx, float cy, float cz, float half, Corner out[kCorners]);
// The same corners, except that the last loop (the back) starts two corners later.
void outlineCorners(float cx, float cy, float cz, float half, Corner out[kCorners]);

// Whether nothing of the box can reach the window: its eight corners all lie
// beyond one side of the view volume under clip (projection times modelview,
// column-major), the sides widened by margin (a share of the half window) so
// that wide lines just outside an edge still count as inside.
bool outsideView(const float clip[16], float cx, float cy, float cz, float half, float margin);

// How the renderer will take the box's faces: none of its corners needs
// clipping, some corner does, or one lies too near a side of the view volume
// to tell. Faces that need clipping take a slower path that also judges on its
// own which faces look away, and may keep or drop one seen edge-on otherwise
// than the plain path does; the path is chosen for a whole draw, so a box
// shares its draw only with boxes that surely take the same path.
enum class Clipping { none, some, unsure };
Clipping clipping(const float clip[16], float cx, float cy, float cz, float half);

// Window pixels, counted from the viewport's lower left corner, both ends
// included; empty when an end lies before its start.
struct Rect {
    int x0, y0, x1, y1;

    bool empty() const { return x1 < x0 || y1 < y0; }
};

// The pixels of a viewport of width x height that the box can touch under
// clip: the rectangle around its projected corners widened by pad pixels, cut
// to the viewport. A box reaching to or behind the eye's plane may cover any
// pixel once clipped, so it gets the whole viewport.
Rect footprint(const float clip[16], int width, int height, float cx, float cy, float cz, float half,
               float pad);
// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect& a, const Rect& b);

// m times a rotation by degrees about the axis (x, y, z), as glRotatef turns
// the current matrix (column-major).
void rotate(float m[16], float degrees, float x, float y, float z);

// What the boxes are drawn under now: projection times modelview
// (column-major) and the viewport's size in pixels.
struct View {
    float clip[16];
    int width, height;
};
View currentView();

// A colour for glColor4f.
struct Colour {
    float r, g, b, a;
};

// Makes colour the current one unless last (the one made current before,
// kept by the caller) already is, and notes it in last. The boxes take the
// current colour outside glBegin: the renderer then hands it to the fragments
// as a constant, so every change ends its draw and copies its whole fragment
// state (some 33 KB) anew, and boxes of one colour drawn in a row share a draw.
void useColour(Colour& last, const Colour& colour);
// A colour no call has made current: the next useColour sets its colour.
Colour unknownColour();

// One GL_QUADS call of the six faces.
void drawFaces(float cx, float cy, float cz, float half);
// The 24 segments of the six loops, in their order and direction, as one
// GL_LINES call: the same fragments as six GL_LINE_LOOP calls, in one draw.
void drawOutline(float cx, float cy, float cz, float half);

} // namespace Box

#endif
