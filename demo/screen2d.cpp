/*
 * Draws flat quads in immediate mode, centred on the origin. begin and end must pair up around
 * such drawing, because end pops the projection that begin pushed.
 */
#include "screen2d.h"

#include "tn_glinclude.h"

namespace Screen2D {

void begin() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void end() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void drawQuad() {
    glBegin(GL_QUADS);
    glVertex3f(-1, 1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(-1, -1, 0);
    glEnd();
}

// Half-sizes of 1 reach from -1 to 1 on both axes, the whole viewport under begin's identities.
void drawTexturedQuad() { drawTexturedRect(1, 1); }

void drawTexturedRect(float halfWidth, float halfHeight) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-halfWidth, halfHeight, 0);
    glTexCoord2f(1, 0);
    glVertex3f(halfWidth, halfHeight, 0);
    glTexCoord2f(1, 1);
    glVertex3f(halfWidth, -halfHeight, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-halfWidth, -halfHeight, 0);
    glEnd();
}

} // namespace Screen2D
