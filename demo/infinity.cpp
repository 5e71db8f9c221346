#include "infinity.h"

#include "box.h"
#include "tn_glinclude.h"

#include <algorithm>
#include <cmath>
#include <tuple>

float Infinity::mytime = 0.0f;

Infinity::Infinity() : points(nullptr), alpha(1.0f) {}

Infinity::~Infinity() {
    delete[] points;
}

void Infinity::setup(AM::ArchiveManager&) {
    if (!points)
        points = new point[kPoints];
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            for (int k = 0; k < kSide; ++k)
                points[i * kSide * kSide + j * kSide + k] =
                    point{-18.0f + 3 * i, -18.0f + 3 * j, -18.0f + 3 * k};
}

void Infinity::updateSpline(float, const std::string& name, float value) {
    if (name == "alpha")
        alpha = value / 10.0f;
}

float Infinity::advance(float position, float deltaTime) {
    // One remainder, exact in double, where stepping by the period one at a time
    // would take as long as the step is large (or never end, for a step too
    // large for the period to change it).
    const double period = kPeriod;
    double wrapped = std::fmod(static_cast<double>(position) + 15.0 * static_cast<double>(deltaTime), period);
    if (wrapped < 0)
        wrapped += period;
    const float result = static_cast<float>(wrapped);
    // Rounding to float can land on the period itself, which is the start again;
    // a step that is no number at all also starts over.
    return result < kPeriod ? result : 0.0f;
}

void Infinity::update(float time, float deltaTime, float) {
    glLoadIdentity();
    mytime = advance(mytime, deltaTime);
    const double t = time;
    glRotatef(static_cast<float>(20 * std::cos(t)), 0, 1, 1);
    glRotatef(static_cast<float>(25 * std::sin(t)), 0, 1, 0);
    glRotatef(static_cast<float>(10 * std::sin(std::cos(t / 14))), 1, 0, 0);
    glTranslatef(static_cast<float>(3 * std::sin(t) + 1), static_cast<float>(0.5 * std::cos(2 * t) + 1.25),
                 -13 - mytime);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    drawCubes();
}

void Infinity::drawCubes() {
    // Most of the lattice lies behind or beside the camera: the boxes that
    // cannot reach the window are skipped.
    const Box::View view = Box::currentView();
    const float* clip = view.clip;
    mLayers.reset(view.width, view.height);
    mDrawn.clear();
    for (int i = 0; i < kPoints; ++i) {
        const point& p = points[i];
        if (Box::outsideView(clip, p.x, p.y, p.z, 0.7007f, Box::kViewMargin))
            continue;
        mDrawn.push_back(Drawn{i, Box::clipping(clip, p.x, p.y, p.z, 0.7f), faceColour(p), outlineColour(p)});
        mLayers.add(
            Box::footprint(clip, view.width, view.height, p.x, p.y, p.z, 0.7007f, Box::kFootprintPad));
    }
    mLayers.sort();
    mColour = Box::unknownColour();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The first point's faces meet the depth function the frame came with,
    // everything after them GL_LESS. No other box meets that one first on any
    // pixel, so it may go ahead whole, in draws of its own.
    const bool firstDrawn = !mDrawn.empty() && mDrawn.front().point == 0;
    if (firstDrawn)
        drawFaces(mDrawn.front());
    glLineWidth(3);
    glDepthFunc(GL_LESS);
    if (firstDrawn)
        drawOutline(mDrawn.front());
    for (int layer = 0; layer < mLayers.layers(); ++layer) {
        // The renderer's threads fill what was sent so far while the rest is
        // sent: otherwise they start only at the end of the frame.
        if (mLayers.startsPart(layer))
            glFlush();
        drawLayer(layer);
    }
    // As the last point leaves it, whether or not it could be seen.
    Box::useColour(mColour, outlineColour(points[kPoints - 1]));
}

namespace {

bool before(const Box::Colour& a, const Box::Colour& b) {
    return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
}

} // namespace

void Infinity::drawLayer(int layer) {
    drawTogether(layer, Box::Clipping::none);
    drawTogether(layer, Box::Clipping::some);
    // Each of the others in draws of its own, as when drawn alone: its faces
    // between two sets of lines.
    const std::vector<int>& order = mLayers.order();
    for (int k = mLayers.first(layer); k < mLayers.first(layer + 1); ++k) {
        const Drawn& d = mDrawn[order[k]];
        if (d.clipping == Box::Clipping::unsure && d.point != 0) {
            drawFaces(d);
            drawOutline(d);
        }
    }
}

void Infinity::drawTogether(int layer, Box::Clipping clipping) {
    const std::vector<int>& order = mLayers.order();
    mGroup.clear();
    for (int k = mLayers.first(layer); k < mLayers.first(layer + 1); ++k) {
        const Drawn& d = mDrawn[order[k]];
        if (d.clipping == clipping && d.point != 0)
            mGroup.push_back(order[k]);
    }
    // No two boxes of a layer meet, so they may go in any order: by colour,
    // so that each colour makes one draw. The lines end the faces' draws.
    std::sort(mGroup.begin(), mGroup.end(), [this](int a, int b) {
        return before(mDrawn[a].face, mDrawn[b].face) || (!before(mDrawn[b].face, mDrawn[a].face) && a < b);
    });
    for (int i : mGroup)
        drawFaces(mDrawn[i]);
    std::sort(mGroup.begin(), mGroup.end(), [this](int a, int b) {
        return before(mDrawn[a].outline, mDrawn[b].outline) ||
               (!before(mDrawn[b].outline, mDrawn[a].outline) && a < b);
    });
    for (int i : mGroup)
        drawOutline(mDrawn[i]);
}

Box::Colour Infinity::faceColour(const point& p) {
    const float dz = p.z - mytime;
    const float d = std::sqrt(p.x * p.x + p.y * p.y + dz * dz);
    const float b = static_cast<float>(9 - d / 1.4);
    return Box::Colour{0.0638f * b, 0.0512f * b, 0.05f * b, 1};
}

Box::Colour Infinity::outlineColour(const point& p) {
    return Box::Colour{0.2f, 0.2f, 0.2f, (p.z + 6) / 6 - mytime / kPeriod};
}

void Infinity::drawFaces(const Drawn& d) {
    const point& p = points[d.point];
    Box::useColour(mColour, d.face);
    Box::drawFaces(p.x, p.y, p.z, 0.7f);
}

void Infinity::drawOutline(const Drawn& d) {
    const point& p = points[d.point];
    Box::useColour(mColour, d.outline);
    Box::drawOutline(p.x, p.y, p.z, 0.7007f);
}
