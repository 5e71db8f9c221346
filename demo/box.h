#ifndef BOX_H
#define BOX_H

// The translucent box of the geometry effects ("cubes", "infinity"): six quads
// around a centre, and an outline of six line loops drawn a hair larger so that
// it stays in front of the faces it borders.
namespace Box {

struct Corner {
    float x, y, z;
};

const int kCorners = 24;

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

// One GL_QUADS call of the six faces.
void drawFaces(float cx, float cy, float cz, float half);
// Six GL_LINE_LOOP calls.
void drawOutline(float cx, float cy, float cz, float half);

} // namespace Box

#endif
