#include "support_perquad.h"

#include "effectrandom.h"
#include "fire.h"
#include "particles.h"
#include "pixels.h"
#include "sun.h"

#include "tn_glinclude.h"

#include <cmath>

namespace PerQuad {

void fire(Fire& fire, float deltaTime) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fire.advance(deltaTime);
    for (const Fire::particle& p : fire.particles) {
        const float r = p.life / 1.42f * fire.size;
        glLoadIdentity();
        glTranslatef(std::sin(p.angle) * r, std::cos(p.angle) * r, 0.0f);
        glRotatef(p.rotationX, 1, 0, 0);
        glRotatef(p.rotationY, 0, 1, 0);
        glRotatef(p.rotationZ, 0, 0, 1);
        glColor4f(p.red, p.green, p.blue, fire.alphaOf(p));
        const float h = p.size / 1.4f;
        glBegin(GL_QUADS);
        glVertex3f(h, -h, 0);
        glVertex3f(h, h, 0);
        glVertex3f(-h, h, 0);
        glVertex3f(-h, -h, 0);
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_BLEND);
}

void sun(Sun& sun, float time, float deltaTime) {
    glLoadIdentity();
    glTranslatef(0, 0, -1.5f);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    sun.sprite.bind();
    glRotatef(sun.rotate, 0, 0, 1);
    for (Sun::stardate* s : sun.sprites) {
        glColor4f(1, 1, 1, static_cast<float>(0.1 * randomUnit() + 0.2) * sun.alpha);
        Sun::rise(*s, deltaTime);
        const float h = s->size;
        glPushMatrix();
        glTranslatef(sun.xOf(*s), s->y, s->z);
        glRotatef(-time * 2000.0f * s->size, 0, 0, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(-h, h, s->z);
        glTexCoord2f(1, 0);
        glVertex3f(h, h, s->z);
        glTexCoord2f(1, 1);
        glVertex3f(h, -h, s->z);
        glTexCoord2f(0, 1);
        glVertex3f(-h, -h, s->z);
        glEnd();
        glPopMatrix();
    }
}

namespace {

// The streak every point of the lattice calls.
GLuint streakList() {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex3f(-0.2f, 0.2f, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-0.2f, -0.2f, 0);
    glTexCoord2f(1, 0);
    glVertex3f(0.2f, 0.2f, 0);
    glTexCoord2f(1, 1);
    glVertex3f(0.2f, -0.2f, 0);
    glEnd();
    glEndList();
    return list;
}

} // namespace

void particles(ParticlesScene& lattice, float t) {
    const GLuint list = streakList();
    lattice.advance(t);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, lattice.texture);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLoadIdentity();
    glTranslatef(static_cast<float>(2.0 * std::sin(1.6 * t)), 0.0f,
                 static_cast<float>(5.0 * std::cos(2.0 * t) - 30.0));
    const float streakX = static_cast<float>(lattice.enlarge * 5.4 * 2.0);
    const float streakY = static_cast<float>(lattice.enlarge * 1.4 * 2.0);
    for (int layer = 0; layer < ParticlesScene::kSide; ++layer) {
        dovik64k::Matrix& m = lattice.matrix;
        m.reset();
        m.rotateX(4.0f * sinf(0.25f * t));
        m.rotateY(4.0f * sinf(0.29f * t) * cosf(0.26f * t));
        m.rotateZ(4.0f * cosf(sinf(0.4f * t + 0.04f * layer) + 0.22f * t));
        const float s = static_cast<float>(lattice.expand + lattice.contract + 2.0f +
                                           std::sin(2.0 * t) * std::cos(1.5 * t));
        m.scale(s, s, s);
        m.transform(lattice.points, lattice.transformed, layer * ParticlesScene::kLayer,
                    ParticlesScene::kLayer);
        for (int n = layer * ParticlesScene::kLayer; n < (layer + 1) * ParticlesScene::kLayer; ++n) {
            const dovik64k::Point3D& p = lattice.transformed[n];
            glColor4f(0.2f, 0.22f, 0.22f, static_cast<float>(1.0 - 0.2 * randomUnit()) * lattice.fade);
            glPushMatrix();
            glTranslatef(2.0f * p.x, p.y, p.z);
            glScalef(streakX, streakY, lattice.enlarge);
            glCallList(list);
            glPopMatrix();
        }
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDeleteLists(list, 1);
}

void pixels(const Pixels& pixels) {
    static unsigned char corner[Pixels::kCorner * Pixels::kCorner * 3];
    glLoadIdentity();
    glTranslatef(0, 0, -2);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, Pixels::kCorner, Pixels::kCorner, GL_RGB, GL_UNSIGNED_BYTE, corner);
    glPopClientAttrib();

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

    glTranslatef(0, 0, -10);
    glBindTexture(GL_TEXTURE_2D, pixels.texture);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int row = 0; row < Pixels::kCorner; ++row)
        for (int column = 0; column < Pixels::kCorner; ++column) {
            const unsigned char* rgb = corner + 3 * (Pixels::kCorner * row + column);
            glPushMatrix();
            glTranslatef((column - 36) / 9.0f, (row - 36) / 9.0f, 0);
            glColor3ub(rgb[0], rgb[1], rgb[2]);
            glNormal3f(0, 0, 1);
            glScalef(0.5f, 0.5f, 1);
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0);
            glVertex3f(-0.2f, 0.2f, 0);
            glTexCoord2f(0, 1);
            glVertex3f(-0.2f, -0.2f, 0);
            glTexCoord2f(1, 0);
            glVertex3f(0.2f, 0.2f, 0);
            glTexCoord2f(1, 1);
            glVertex3f(0.2f, -0.2f, 0);
            glEnd();
            glPopMatrix();
        }
}

} // namespace PerQuad
