/*
 * Makes a set of random bolts once and animates them as additive line segments. setup fills
 * flashes with the phases, speeds and amplitudes of the points; each frame, update has trace turn
 * a bolt into vertices and then sends them with the bolt's grey. trace also moves the phases on,
 * so it has to run once per bolt and frame: a second call would double the speed.
 */
#include "lighting.h"

#include "tn_glinclude.h"
#include "effectrandom.h"

#include <cmath>

Lighting::Lighting() : alpha(1.0f), mod(1.0f) {}

void Lighting::setup(AM::ArchiveManager&) {
    // Lets setup run again without adding to the bolts of the earlier run.
    flashes.clear();
    // The ends draw no amplitude of their own but keep the last one made.
    float lastAmplitude = 0.0f;
    for (int b = 0; b < kBolts; ++b) {
        flash bolt;
        const float c = randomUnitf() * 0.5f * 0.3f;
        bolt.r = bolt.g = bolt.b = c;
        // One large random start per axis for the whole bolt; its points then scatter up to 55
        // radians beyond it. The speeds below work alike, with a shared base and a small spread of
        // a fifth.
        const float bx = 5555 * randomUnitf();
        const float by = 5555 * randomUnitf();
        const float bz = 5555 * randomUnitf();
        const float sx = 5 * randomUnitf() + 5;
        const float sy = 5 * randomUnitf() + 15;
        const float sz = 5 * randomUnitf() + 15;
        bolt.points.resize(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            point& p = bolt.points[i];
            if (i == 0 || i == kPoints - 1) {
                p.phase[0] = i == 0 ? -1.0f : 1.0f;
                p.phase[1] = 0.01f;
                p.phase[2] = 0.0f;
                p.speed[0] = p.speed[1] = p.speed[2] = 0.0f;
                // The first end of the first bolt gets 0, that of a later bolt the amplitude of
                // the previous bolt's point 48. The far end gets that of point 48 in its own bolt.
                p.amplitude = lastAmplitude;
                continue;
            }
            p.phase[0] = 55 * randomUnitf() + bx;
            p.phase[1] = 55 * randomUnitf() + by;
            p.phase[2] = 55 * randomUnitf() + bz;
            p.speed[0] = randomUnitf() / 5 + sx;
            p.speed[1] = randomUnitf() / 5 + sy;
            p.speed[2] = randomUnitf() / 5 + sz;
            const float r = randomUnitf();
            // Half a sine wave along the bolt: the middle point, 25, can swing by the full r / 28,
            // point 1 by about a sixteenth of that.
            p.amplitude = std::sin(i / 50.0f * 3.14159265f) * (r / 28);
            lastAmplitude = p.amplitude;
        }
        flashes.push_back(bolt);
    }
}

void Lighting::updateSpline(float, const std::string& name, float value) {
    if (name == "alpha")
        alpha = value / 10.0f;
    else if (name == "mod")
        mod = value / 10.0f;
}

// With 20 bolts, numbers 0 to 5 get width 5, 6 to 11 width 4 and 12 to 19 width 3. count must not
// be zero; update calls this from inside its loop over the bolts, where it is at least 1.
float Lighting::lineWidth(int bolt, int count) {
    const float share = static_cast<float>(bolt) / static_cast<float>(count);
    if (share < 0.3f)
        return 5.0f;
    if (share < 0.6f)
        return 4.0f;
    return 3.0f;
}

namespace {

Lighting::Vertex offsetVertex(const Lighting::point& base, const Lighting::point& end,
                              const Lighting::point& p, float k, float s) {
    const float dx = end.phase[0] - base.phase[0];
    const float dy = end.phase[1] - base.phase[1];
    const float dz = end.phase[2] - base.phase[2];
    // The point at share s of the straight line, pushed off it by k on each axis. For ends at x =
    // -1 and 1, s = 0.5 gives x = 0 before the push.
    return Lighting::Vertex{base.phase[0] + dx * s + k * std::sin(p.phase[0]),
                            base.phase[1] + dy * s + k * std::cos(p.phase[1]),
                            base.phase[2] + dz * s + k * std::sin(p.phase[2]), 0.0f};
}

// 3.14, not pi: the right end keeps a trace of alpha.
float fade(int j) {
    return std::sin(3.14f * j / (Lighting::kPoints - 1));
}

} // namespace

void Lighting::trace(flash& bolt, float mod, float alpha, float deltaTime, Vertex out[kVertices]) {
    const int last = kPoints - 1;
    const point& left = bolt.points[0];
    const point& right = bolt.points[last];
    for (int j = 0; j < last; ++j) {
        const point& p = bolt.points[j];
        point& q = bolt.points[j + 1];
        out[2 * j] = offsetVertex(left, right, p, mod * p.amplitude, static_cast<float>(j) / last);
        out[2 * j].alpha = alpha * fade(j);
        // A shared point is seen twice: here before its phases move and without
        // mod, as the next segment's first end after and with it.
        out[2 * j + 1] = offsetVertex(left, right, q, q.amplitude, static_cast<float>(j + 1) / last);
        out[2 * j + 1].alpha = alpha * fade(j + 1);
        // The right end is left alone because its phase is a position that every vertex is
        // measured from. The left end is never q, so it stays put too.
        if (j + 1 != last)
            for (int a = 0; a < 3; ++a)
                q.phase[a] += deltaTime * q.speed[a];
    }
}

void Lighting::update(float, float deltaTime, float) {
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTranslatef(0, -0.05f, -1.8f);
    const int n = static_cast<int>(flashes.size());
    Vertex vertices[kVertices];
    for (int b = 0; b < n; ++b) {
        // A reference, since trace writes the advanced phases back; with a copy the bolts would
        // stand still.
        flash& bolt = flashes[b];
        // GL does not accept a width change between glBegin and glEnd, so each bolt has its own
        // pair.
        glLineWidth(lineWidth(b, n));
        trace(bolt, mod, alpha, deltaTime, vertices);
        glBegin(GL_LINES);
        for (const Vertex& v : vertices) {
            glColor4f(bolt.r, bolt.g, bolt.b, v.alpha);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}
