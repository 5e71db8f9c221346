/*
 * Finds where one cube lies behind the other by drawing both into the stencil with colour off,
 * then draws the hidden one again in colour where the count came to 2. This is done twice with the
 * cubes' roles swapped, and the outlines follow. The first pass clears neither depth nor stencil
 * before it counts, so both must come in cleared. Both poses follow from the effect time alone,
 * which lets a cube be placed again for each draw and land on the same pixels.
 */
#include "boolean.h"

#include "tn_glinclude.h"

#include <cmath>

const Boolean::Face Boolean::kCube[6] = {
    {{0, 0, 1}, {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}},
    {{0, 0, -1}, {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}}},
    {{0, 1, 0}, {{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}}},
    {{0, -1, 0}, {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}},
    {{1, 0, 0}, {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}},
    {{-1, 0, 0}, {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}}},
};

Boolean::Boolean() : mQuadric(nullptr) {}

// The quadric is plain memory of GLU's, not a GL object: it may go after the context.
Boolean::~Boolean() {
    if (mQuadric)
        gluDeleteQuadric(mQuadric);
}

void Boolean::setup(AM::ArchiveManager&) {
    if (!mQuadric)
        mQuadric = gluNewQuadric();
    if (!mQuadric)
        throw Tolvenhark::Exception("[Boolean] Could not create a GLU quadric");
    gluQuadricNormals(mQuadric, GLU_SMOOTH);
    gluQuadricTexture(mQuadric, GL_TRUE);
}

// The two offsets run a quarter turn apart: at time 0 cube A is at 0 and B at 0.5. Their centres
// are never more than about 0.71 apart, less than the two half widths together, so the cubes
// always overlap.
float Boolean::offsetA(float time) {
    return static_cast<float>(0.5 * std::sin(static_cast<double>(2 * time)));
}

float Boolean::offsetB(float time) {
    return static_cast<float>(0.5 * std::cos(static_cast<double>(2 * time)));
}

namespace {

// The corner order matters: with back faces culled, a convex cube covers a pixel with one front
// face at most, so one draw adds at most 1 to the count.
void drawCube() {
    glBegin(GL_QUADS);
    for (const Boolean::Face& face : Boolean::kCube) {
        glNormal3fv(face.normal);
        for (const float* corner : face.corners)
            glVertex3fv(corner);
    }
    glEnd();
}

void placeA(float time) {
    glLoadIdentity();
    glTranslatef(Boolean::offsetA(time), 0, -3);
    glRotatef(90 * time, 1, 0.5f, 0);
}

void placeB(float time) {
    glLoadIdentity();
    glTranslatef(Boolean::offsetB(time), 0, -3);
    glRotatef(-120 * time, 0.25f, 0.75f, 1);
}

void writeStencilOnly() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

// Colour only where the stencil counted to 2: where the cube drawn last lies
// behind the front faces of the other.
void colourWhereCountedTwice() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, 2, ~0u);
}

} // namespace

void Boolean::update(float time, float, float) {
    glViewport(0, 0, kCorner, kCorner);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    // glClear obeys the depth mask as draws do, so the clears between the passes need it on too.
    glDepthMask(GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    writeStencilOnly();

    // The parts of B behind A's front faces.
    glLoadIdentity();
    glPushMatrix();
    placeA(time);
    drawCube();
    glPopMatrix();
    placeB(time);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    // Now a failed depth test counts. Where A is in front of B the stencil goes from 1 to 2; where
    // B is in front of A it stays 1, and where B is alone it stays 0.
    glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
    drawCube();
    // A's depths would reject the very parts of B that are to be coloured; the stencil now does
    // the choosing.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Through GL_COLOR_MATERIAL this becomes the lit material, and the second pass draws with it
    // as well.
    glColor3f(0.5f, 0.25f, 0.125f);
    colourWhereCountedTwice();
    drawCube();

    // The parts of A behind B's front faces.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Colour writes must go off again, or B's whole front would show.
    writeStencilOnly();
    placeB(time);
    drawCube();
    placeA(time);
    glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
    drawCube();
    glClear(GL_DEPTH_BUFFER_BIT);
    colourWhereCountedTwice();
    drawCube();

    // Without lighting the lines come out plain white, and without the stencil test they are not
    // confined to the coloured parts. Culling stays on, so faces turned away give no lines.
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glDisable(GL_STENCIL_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    placeA(time);
    drawCube();
    placeB(time);
    drawCube();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
