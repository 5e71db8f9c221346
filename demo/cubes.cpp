/*
 * Builds an octree of cube centres once and each frame draws the one level that the triggers have
 * reached. update sets the matrices and state, drawCube queues that level's cubes with their
 * random angles, and drawLevel drops those out of view, sorts the rest into layers and draws them
 * layer by layer. Placement is worked out from the splines' values at queueing, so a frame uses
 * one consistent set of them. The queue, the drawn list and the last colour are members shared by
 * these steps, which must run in this order.
 */
#include "cubes.h"

#include "box.h"
#include "tn_glinclude.h"
#include "effectrandom.h"

#include <algorithm>

Cubes::Cubes() : alpha(0.0f), level(0), scale(1.0f), explode(0.0f), zoom(0.0f), bounce(0.0f) {}

void Cubes::setup(AM::ArchiveManager&) {
    root.x = root.y = root.z = 0.0f;
    level = 0;
    setupCube(&root, 0);
}

// Fills the eight children of c and recurses, so the finest nodes keep a null children pointer.
// Deleting the old children first lets setup run again without a leak.
void Cubes::setupCube(cube* c, int depth) {
    if (depth >= kFinestDepth)
        return;
    // Children of the root lie 0.5 from its centre, theirs 0.25, and so on. With explode and scale
    // at 1, the cubes of a level therefore touch exactly: centre 0.5 and half-size 0.5 reach from
    // 0 to 1.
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
    // There is no upper limit: past kFinestDepth no node's depth matches, so the queue stays
    // empty.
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

// The alphas may go below zero: at depth 4, n is 16, so the outline needs alpha above 1.6 and the
// faces above 2.56 to show.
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
    mQueued.clear();
    drawCube(&root, 0);
    drawLevel();
}

void Cubes::drawCube(const cube* c, int depth) {
    if (depth < kFinestDepth)
        for (int i = 0; i < 8; ++i)
            drawCube(&c->children[i], depth + 1);
    if (depth != level)
        return;
    Drawn d;
    d.placement = placement(*c, depth);
    // The angles are taken for every queued cube, before the test for visibility, so the view does
    // not change how far the random sequence advances.
    for (float& angle : d.angle)
        angle = randomUnitf();
    d.clipping = Box::Clipping::unsure;
    mQueued.push_back(d);
}

void Cubes::drawLevel() {
    // Also guards the call of back() at the end, which needs a queued cube.
    if (mQueued.empty())
        return;
    const Box::View view = Box::currentView();
    const float* clip = view.clip;
    mLayers.reset(view.width, view.height);
    mDrawn.clear();
    for (Drawn& d : mQueued) {
        const Placement& p = d.placement;
        float turned[16];
        // The same turns in the same order as in drawOutline, so the tests below see the box that
        // is drawn. They go about the origin of the whole block, not the cube's centre, so an
        // outer cube's outline also shifts.
        std::copy(clip, clip + 16, turned);
        Box::rotate(turned, d.angle[0], 1, 0, 0);
        Box::rotate(turned, d.angle[1], 0, 1, 0);
        Box::rotate(turned, d.angle[2], 0, 0, 1);
        // Must stay the enlargement that drawOutline uses.
        const float outline = 1.001f * p.half;
        if (Box::outsideView(clip, p.x, p.y, p.z, p.half, Box::kViewMargin) &&
            Box::outsideView(turned, p.x, p.y, p.z, outline, Box::kViewMargin))
            continue;
        d.clipping = Box::clipping(clip, p.x, p.y, p.z, p.half);
        // The footprint covers both faces and outline, since either could meet a neighbour's
        // pixels and make the order of drawing matter.
        mLayers.add(Box::unite(
            Box::footprint(clip, view.width, view.height, p.x, p.y, p.z, p.half, Box::kFootprintPad),
            Box::footprint(turned, view.width, view.height, p.x, p.y, p.z, outline, Box::kFootprintPad)));
        mDrawn.push_back(d);
    }
    mLayers.sort();
    // Other drawing may have changed the GL colour since the last frame, so the remembered one no
    // longer counts.
    mColour = Box::unknownColour();
    // The faces pass always but write depth; the outlines then show only where
    // they lie behind the faces drawn so far.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(3);
    for (int layer = 0; layer < mLayers.layers(); ++layer) {
        // The renderer's threads fill what was sent so far while the rest is
        // sent: otherwise they start only at the end of the frame.
        if (mLayers.startsPart(layer))
            glFlush();
        drawLayer(layer);
    }
    // As the last cube leaves it, even when none could be seen.
    glDepthFunc(GL_GREATER);
    // Taken from mQueued, because mDrawn is empty when no cube can be seen.
    Box::useColour(mColour, outlineColour(mQueued.back().placement));
}

// Cubes of one layer share no pixel, so the three groups may go in any order among themselves;
// only faces before outline matters for each cube.
void Cubes::drawLayer(int layer) {
    drawTogether(layer, Box::Clipping::none);
    drawTogether(layer, Box::Clipping::some);
    // Each of the others in draws of its own, as when drawn alone.
    const std::vector<int>& order = mLayers.order();
    for (int k = mLayers.first(layer); k < mLayers.first(layer + 1); ++k)
        if (mDrawn[order[k]].clipping == Box::Clipping::unsure) {
            glDepthFunc(GL_ALWAYS);
            drawFaces(mDrawn[order[k]]);
            glDepthFunc(GL_GREATER);
            drawOutline(mDrawn[order[k]]);
        }
}

// The faces must go first: they write the depth against which GL_GREATER then tests the outlines.
void Cubes::drawTogether(int layer, Box::Clipping clipping) {
    const std::vector<int>& order = mLayers.order();
    const int begin = mLayers.first(layer), end = mLayers.first(layer + 1);
    // The change of the depth function ends each of the two draws.
    glDepthFunc(GL_ALWAYS);
    for (int k = begin; k < end; ++k)
        if (mDrawn[order[k]].clipping == clipping)
            drawFaces(mDrawn[order[k]]);
    glDepthFunc(GL_GREATER);
    for (int k = begin; k < end; ++k)
        if (mDrawn[order[k]].clipping == clipping)
            drawOutline(mDrawn[order[k]]);
}

Box::Colour Cubes::faceColour(const Placement& p) {
    return Box::Colour{0.2f, 0.2f, 0.2f, p.faceAlpha};
}

Box::Colour Cubes::outlineColour(const Placement& p) {
    return Box::Colour{1, 1, 1, p.outlineAlpha};
}

void Cubes::drawFaces(const Drawn& d) {
    const Placement& p = d.placement;
    Box::useColour(mColour, faceColour(p));
    Box::drawFaces(p.x, p.y, p.z, p.half);
}

void Cubes::drawOutline(const Drawn& d) {
    const Placement& p = d.placement;
    Box::useColour(mColour, outlineColour(p));
    glPushMatrix();
    glRotatef(d.angle[0], 1, 0, 0);
    glRotatef(d.angle[1], 0, 1, 0);
    glRotatef(d.angle[2], 0, 0, 1);
    Box::drawOutline(p.x, p.y, p.z, 1.001f * p.half);
    glPopMatrix();
}
