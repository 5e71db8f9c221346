#include "box.h"

#include "tn_glinclude.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Box {
namespace {

// Corner number corner (bit 0: +x, bit 1: +y, bit 2: +z) of the box under clip.
void cornerInClip(const float clip[16], float cx, float cy, float cz, float half, int corner, float p[4]) {
    const float x = cx + (corner & 1 ? half : -half);
    const float y = cy + (corner & 2 ? half : -half);
    const float z = cz + (corner & 4 ? half : -half);
    for (int row = 0; row < 4; ++row)
        p[row] = clip[row] * x + clip[4 + row] * y + clip[8 + row] * z + clip[12 + row];
}

// a times b, column-major.
void multiply(const float a[16], const float b[16], float out[16]) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * column + k];
            out[4 * column + row] = sum;
        }
}

} // namespace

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
        float p[4];
        cornerInClip(clip, cx, cy, cz, half, corner, p);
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

Clipping clipping(const float clip[16], float cx, float cy, float cz, float half) {
    // A thousandth of the corner's size, far beyond the rounding by which the
    // renderer's own transform may differ from this one.
    const float margin = 1e-3f;
    Clipping result = Clipping::none;
    for (int corner = 0; corner < 8; ++corner) {
        float p[4];
        cornerInClip(clip, cx, cy, cz, half, corner, p);
        const float size =
            std::max(std::max(std::fabs(p[0]), std::fabs(p[1])), std::max(std::fabs(p[2]), std::fabs(p[3])));
        // How far inside the nearest side the corner lies: below 0 outside.
        const float inside = p[3] - std::max(std::max(std::fabs(p[0]), std::fabs(p[1])), std::fabs(p[2]));
        if (inside < -margin * size)
            return Clipping::some;
        if (inside <= margin * size)
            result = Clipping::unsure;
    }
    return result;
}

Rect footprint(const float clip[16], int width, int height, float cx, float cy, float cz, float half,
               float pad) {
    const Rect whole = {0, 0, width - 1, height - 1};
    const float far = std::numeric_limits<float>::infinity();
    float left = far, right = -far, bottom = far, top = -far;
    for (int corner = 0; corner < 8; ++corner) {
        float p[4];
        cornerInClip(clip, cx, cy, cz, half, corner, p);
        // Clipping at the near plane makes new corners; ahead of the eye they
        // still project between the old ones, at or behind it they need not.
        if (!(p[3] > 1e-6f))
            return whole;
        const float px = p[0] / p[3], py = p[1] / p[3];
        left = std::min(left, px);
        right = std::max(right, px);
        bottom = std::min(bottom, py);
        top = std::max(top, py);
    }
    // From -1 to 1 across the viewport, cut to it before the conversion to
    // whole pixels so that far corners cannot overflow it.
    const auto pixel = [pad](float ndc, int size, bool low) {
        const float p = (ndc + 1.0f) * 0.5f * static_cast<float>(size) + (low ? -pad : pad);
        return static_cast<int>(std::floor(std::max(-1.0f, std::min(static_cast<float>(size), p))));
    };
    const Rect r = {pixel(left, width, true), pixel(bottom, height, true), pixel(right, width, false),
                    pixel(top, height, false)};
    return Rect{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width - 1), std::min(r.y1, height - 1)};
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void rotate(float m[16], float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f))
        return;
    x /= length;
    y /= length;
    z /= length;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const float s = static_cast<float>(std::sin(radians)), c = static_cast<float>(std::cos(radians));
    const float t = 1.0f - c;
    // The rotation, column-major: the images of x, y and z, then no move.
    // clang-format off
    const float r[16] = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
                         t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
                         t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
                         0,                 0,                 0,                 1};
    // clang-format on
    float product[16];
    multiply(m, r, product);
    std::copy(product, product + 16, m);
}

View currentView() {
    View view;
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    multiply(projection, modelview, view.clip);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    view.width = viewport[2];
    view.height = viewport[3];
    return view;
}

void useColour(Colour& last, const Colour& colour) {
    if (colour.r == last.r && colour.g == last.g && colour.b == last.b && colour.a == last.a)
        return;
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    last = colour;
}

Colour unknownColour() {
    const float none = std::numeric_limits<float>::quiet_NaN();
    return Colour{none, none, none, none};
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
    // Each loop's segments, its closing one last; the renderer sets every
    // segment up on its own, so the fragments are those of the loops.
    glBegin(GL_LINES);
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 4; ++i) {
            const Corner& from = corners[4 * face + i];
            const Corner& to = corners[4 * face + (i + 1) % 4];
            glVertex3f(from.x, from.y, from.z);
            glVertex3f(to.x, to.y, to.z);
        }
    glEnd();
}

} // namespace Box
