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

bool outsideView(const float clip[16], float cx, float cy, float cz, float half, float margin) {
    // Counts of corners beyond each of the six planes: left, right, bottom,
    // top, near, far.
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    const float side = 1.0f + margin;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = cx + (corner & 1 ? half : -half);
        const float y = cy + (corner & 2 ? half : -half);
        const float z = cz + (corner & 4 ? half : -half);
        float p[4];
        for (int row = 0; row < 4; ++row)
            p[row] = clip[row] * x + clip[4 + row] * y + clip[8 + row] * z + clip[12 + row];
        const float w = p[3];
        beyond[0] += p[0] < -side * w;
        beyond[1] += p[0] > side * w;
        beyond[2] += p[1] < -side * w;
        beyond[3] += p[1] > side * w;
        beyond[4] += p[2] < -w;
        beyond[5] += p[2] > w;
    }
    for (int count : beyond)
        if (count == 8)
            return true;
    return false;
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
