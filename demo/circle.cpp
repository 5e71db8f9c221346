#include "circle.h"

#include "hiddendraw.h"
#include "tn_glinclude.h"

Circle::Circle() : mQuadric(nullptr) {}

// The quadric is plain memory of GLU's, not a GL object: it may go after the context.
Circle::~Circle() {
    if (mQuadric)
        gluDeleteQuadric(mQuadric);
}

void Circle::setup(AM::ArchiveManager&) {
    if (!mQuadric)
        mQuadric = gluNewQuadric();
    if (!mQuadric)
        throw Tolvenhark::Exception("[Circle] Could not create a GLU quadric");
    gluQuadricNormals(mQuadric, GLU_SMOOTH);
    gluQuadricTexture(mQuadric, GL_FALSE);
    HiddenDraw hidden;
    update(0.0f, 0.0f, 0.0f);
}

// Texturing goes off too: a scene drawn before in the frame leaves its last
// material's texture enabled and bound, which would tint the disk.
void Circle::update(float, float, float progress) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    glLoadIdentity();
    glTranslatef(0, 0, -1);
    glScalef(1 - progress, 1 - progress, 1);
    gluDisk(mQuadric, 0, 1, 32, 1);
}
