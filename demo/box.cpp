#include "box.h"

#include "tn_glinclude.h"

#include <utility>

namespace Box {

void faceCorners(float cx, float cy, float cz, float half, Corner out[kCorners]) {
    const float xp = cx + half, xm = cx - half;
    const float yp = cy + half, ym = cy - half;
    const float zp = cz + half, zm = cz - half;
    const Corner corners[kCorners] = {
        {xp, yp, zp}, {xp, yp, zm}, {xm, yp, zm}, {xm, yp, zp}, // top
        {xm, ym, zm}, {xp, ym, zm}, {xp, ym, zp}, {xm, ym, zp}, // bottom
        {xm, yp, zm}, {xm, ym, zm}, {xm, ym, zp}, {xm, yp, zp}, // left
        {xp, ym, zp}, {xp, ym, zm}, {xp, yp, zm}, {xp, yp, zp}, // right
        {xm, ym, zp}, {xp, ym, zp}, {xp, yp, zp}, {xm, yp, zp}, // front
        {xp, yp, zm}, {xp, ym, zm}, {xm, ym, zm}, {xm, yp, zm}, // back
    };
    for (int i = 0; i < kCorners; ++i)
        out[i] = corners[i];
}

void outlineCorners(float cx, float cy, float cz, float half, Corner out[kCorners]) {
    faceCorners(cx, cy, cz, half, out);
    std::swap(out[20], out[22]);
    std::swap(out[21], out[23]);
}

void drawFaces(float cx, float cy, float cz, float half) {
    Corner corners[kCorners];
    faceCorners(cx, cy, cz, half, corners);
    glBegin(GL_QUADS);
    for (const Corner& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
}

void drawOutline(float cx, float cy, float cz, float half) {
    Corner corners[kCorners];
    outlineCorners(cx, cy, cz, half, corners);
    for (int face = 0; face < 6; ++face) {
        glBegin(GL_LINE_LOOP);
        for (int i = 4 * face; i < 4 * face + 4; ++i)
            glVertex3f(corners[i].x, corners[i].y, corners[i].z);
        glEnd();
    }
}

} // namespace Box
