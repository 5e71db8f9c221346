#include "infinity.h"

#include "box.h"
#include "tn_glinclude.h"

#include <cmath>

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

namespace {

// Projection times modelview, column-major.
void clipMatrix(float clip[16]) {
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += projection[4 * k + row] * modelview[4 * column + k];
            clip[4 * column + row] = sum;
        }
}

// Generous beside the 1.5-pixel half width of the outlines.
const float kViewMargin = 0.05f;

} // namespace

void Infinity::drawCubes() {
    // Most of the lattice lies behind or beside the camera. Skipping the boxes
    // that cannot reach the window keeps the picture and spares the renderer
    // most of its 2197 boxes and outlines; the state calls still run for each.
    float clip[16];
    clipMatrix(clip);
    for (int i = 0; i < kPoints; ++i) {
        const point& p = points[i];
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float dz = p.z - mytime;
        const float d = std::sqrt(p.x * p.x + p.y * p.y + dz * dz);
        const float b = static_cast<float>(9 - d / 1.4);
        const bool hidden = Box::outsideView(clip, p.x, p.y, p.z, 0.7007f, kViewMargin);
        glColor4f(0.0638f * b, 0.0512f * b, 0.05f * b, 1);
        if (!hidden)
            Box::drawFaces(p.x, p.y, p.z, 0.7f);
        glLineWidth(3);
        glDepthFunc(GL_LESS);
        glColor4f(0.2f, 0.2f, 0.2f, (p.z + 6) / 6 - mytime / kPeriod);
        if (!hidden)
            Box::drawOutline(p.x, p.y, p.z, 0.7007f);
    }
}
