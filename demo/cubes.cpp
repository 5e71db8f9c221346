#include "cubes.h"

#include "box.h"
#include "tn_glinclude.h"
#include "effectrandom.h"

Cubes::Cubes() : alpha(0.0f), level(0), scale(1.0f), explode(0.0f), zoom(0.0f), bounce(0.0f) {}

void Cubes::setup(AM::ArchiveManager&) {
    root.x = root.y = root.z = 0.0f;
    level = 0;
    setupCube(&root, 0);
}

void Cubes::setupCube(cube* c, int depth) {
    if (depth >= kFinestDepth)
        return;
    const float n = static_cast<float>(1 << depth);
    delete[] c->children;
    c->children = new cube[8];
    for (int zi = 0; zi < 2; ++zi)
        for (int yi = 0; yi < 2; ++yi)
            for (int xi = 0; xi < 2; ++xi) {
                cube& child = c->children[4 * zi + 2 * yi + xi];
                child.x = c->x + (xi ? 1.0f : -1.0f) / n * 0.5f;
                child.y = c->y + (yi ? 1.0f : -1.0f) / n * 0.5f;
                child.z = c->z + (zi ? 1.0f : -1.0f) / n * 0.5f;
                setupCube(&child, depth + 1);
            }
}

void Cubes::resetTriggers() {
    level = 0;
}

void Cubes::executeTrigger(float, const std::string&, const std::string&) {
    ++level;
}

void Cubes::updateSpline(float, const std::string& name, float value) {
    if (name == "explode")
        explode = value / 10.0f;
    else if (name == "zoom")
        zoom = value;
    else if (name == "alpha")
        alpha = value / 10.0f;
    else if (name == "bounce")
        bounce = value;
}

Cubes::Placement Cubes::placement(const cube& c, int depth) const {
    const float n = static_cast<float>(1 << depth);
    return Placement{c.x * explode, c.y * explode,         c.z * explode,
                     scale / n,     alpha - 0.01f * n * n, alpha - 0.1f * n};
}

void Cubes::update(float time, float, float) {
    glLoadIdentity();
    glTranslatef(0, -bounce, -4.5f + zoom);
    glRotatef(40 * time, 0, 1, 1);
    glRotatef(60 * time, 0, 1, 0);
    glRotatef(21 * time, 1, 0, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    drawCube(&root, 0);
}

void Cubes::drawCube(const cube* c, int depth) {
    if (depth < kFinestDepth)
        for (int i = 0; i < 8; ++i)
            drawCube(&c->children[i], depth + 1);
    if (depth != level)
        return;
    const Placement p = placement(*c, depth);
    // The faces pass always but write depth; the outline then shows only where
    // it lies behind the faces drawn so far.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(0.2f, 0.2f, 0.2f, p.faceAlpha);
    Box::drawFaces(p.x, p.y, p.z, p.half);
    glLineWidth(3);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glColor4f(1, 1, 1, p.outlineAlpha);
    glPushMatrix();
    glRotatef(randomUnitf(), 1, 0, 0);
    glRotatef(randomUnitf(), 0, 1, 0);
    glRotatef(randomUnitf(), 0, 0, 1);
    Box::drawOutline(p.x, p.y, p.z, 1.001f * p.half);
    glPopMatrix();
}
