#include "pixels.h"

#include "glowtexels.h"

#include "tn_glinclude.h"

#include <algorithm>
#include <cmath>

namespace {

// The corner read back, bottom row first, three bytes a pixel.
unsigned char pixels[Pixels::kCorner * Pixels::kCorner * 3];

} // namespace

Pixels::Pixels() : texture(0) {}

Pixels::~Pixels() {
    // The name of a lost context may belong to another object by now.
    if (texture != 0 && contextCurrent())
        glDeleteTextures(1, &texture);
}

void Pixels::setup(AM::ArchiveManager&) {
    makeTexture();
}

void Pixels::makeTexture() {
    unsigned char glow[kGlowSide * kGlowSide];
    for (int row = 0; row < kGlowSide; ++row)
        for (int column = 0; column < kGlowSide; ++column)
            glow[row * kGlowSide + column] = GlowTexels::value(column, row);
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, kGlowSide, kGlowSide, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 glow);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

namespace {

void readCorner() {
    // The buffer holds exactly the packed corner, whatever pack state was left.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, Pixels::kCorner, Pixels::kCorner, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPopClientAttrib();
}

void drawBlackScreen() {
    glViewport(0, 0, 800, 600);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 0);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(-1.33f, 1, -2.4f);
    glVertex3f(-1.33f, -1, -2.4f);
    glVertex3f(1.33f, 1, -2.4f);
    glVertex3f(1.33f, -1, -2.4f);
    glEnd();
}

} // namespace

void Pixels::update(float, float, float) {
    if (contextReplaced()) {
        // The old name went with the lost context.
        texture = 0;
        makeTexture();
    }
    glLoadIdentity();
    glTranslatef(0, 0, -2);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    readCorner();
    drawBlackScreen();

    glTranslatef(0, 0, -10);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // One draw of two triangles per dot, in the order of its four-corner strip,
    // placed where a translation and a half scale would put the strip: the same
    // picture as a draw per dot, which costs the renderer a flush each.
    static const int kStripOrder[6] = {0, 1, 2, 2, 1, 3};
    static const float kCorners[4][2] = {{-0.2f, 0.2f}, {-0.2f, -0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}};
    static const float kTexture[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    glNormal3f(0, 0, 1);
    glBegin(GL_TRIANGLES);
    for (int row = 0; row < kCorner; ++row)
        for (int column = 0; column < kCorner; ++column) {
            const unsigned char* rgb = pixels + 3 * (kCorner * row + column);
            glColor3ub(rgb[0], rgb[1], rgb[2]);
            const float x = (column - 36) / 9.0f;
            const float y = (row - 36) / 9.0f;
            for (int corner : kStripOrder) {
                glTexCoord2fv(kTexture[corner]);
                glVertex3f(x + 0.5f * kCorners[corner][0], y + 0.5f * kCorners[corner][1], 0);
            }
        }
    glEnd();
}
