#include "pixels.h"

#include "clipbatch.h"
#include "glowtexels.h"

#include "tn_glinclude.h"

#include <algorithm>
#include <cmath>

namespace {

// The corner read back, bottom row first, three bytes a pixel.
unsigned char pixels[Pixels::kCorner * Pixels::kCorner * 3];

// A dot's strip before its matrix: x and y, z, texture s and t.
const ClipBatch::Corner kDot[4] = {
    {-0.2f, 0.2f, 0, 0, 0}, {-0.2f, -0.2f, 0, 0, 1}, {0.2f, 0.2f, 0, 1, 0}, {0.2f, -0.2f, 0, 1, 1}};

} // namespace

// Flat, each dot's colour reaches its fragments as its bytes give it, as a
// colour given once for a dot of its own does.
Pixels::Pixels() : texture(0), mDots(ClipBatch::kStrips, ClipBatch::kPerPrimitive) {}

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
    glNormal3f(0, 0, 1);
    // Every dot on a matrix of its own, a translation and a half scale, built
    // and applied with the stack's own arithmetic: its corners land on the
    // bits a draw of its own would give them, in one draw for all 5184.
    mDots.begin();
    for (int row = 0; row < kCorner; ++row)
        for (int column = 0; column < kCorner; ++column) {
            const unsigned char* rgb = pixels + 3 * (kCorner * row + column);
            StackMatrix place = mDots.modelview();
            place.translate((column - 36) / 9.0f, (row - 36) / 9.0f, 0);
            place.scale(0.5f, 0.5f, 1);
            mDots.add(mDots.through(place), kDot, rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
        }
    mDots.draw(true);
    // What the last dot's colour and the strip's last corner leave.
    const unsigned char* last = pixels + 3 * (kCorner * kCorner - 1);
    glColor3ub(last[0], last[1], last[2]);
    glTexCoord2f(1, 1);
}
