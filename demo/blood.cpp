/*
 * Stacks additive white quads down a plane 1.5 units in front of the eye, each one's height worked
 * out from the progress alone, so a frame needs nothing from the frame before.
 */
#include "blood.h"

#include "hiddendraw.h"
#include "tn_glinclude.h"

#include <algorithm>

float Blood::stripHeight(int strip, float progress) {
    // Strip 5 starts at progress 1/6, where 0.2 - 0.2 is 0. At progress 1 it has 1.2 - 0.2 = 1 and
    // so the full 0.5, while strip 19 reaches 0.5 x 0.44 = 0.22.
    const float grown = progress * 1.2f - strip / 25.0f;
    return 0.5f * std::min(std::max(grown, 0.0f), 1.0f);
}

void Blood::update(float, float, float progress) {
    glLoadIdentity();
    glTranslatef(0, 0, -1.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i < kStrips; ++i) {
        glColor4f(1, 1, 1, 1);
        const float bottom = 1.0f - i / 10.0f;
        const float top = bottom + stripHeight(i, progress);
        // The steps add up: strip i lies 0.05 x (i + 1) below its nominal place.
        glTranslatef(0, -0.05f, 0);
        glBegin(GL_QUADS);
        glColor4f(1, 1, 1, 1);
        glVertex3f(-1, top, 0);
        glVertex3f(1, top, 0);
        glVertex3f(1, bottom, 0);
        glVertex3f(-1, bottom, 0);
        glEnd();
    }
}

void Blood::setup(AM::ArchiveManager&) {
    HiddenDraw hidden;
    update(0.0f, 0.0f, 1.0f);
}
