#include "fire.h"

#include "effectrandom.h"
#include "hiddendraw.h"
#include "tn_glinclude.h"

#include <cmath>

namespace {

// The warm colour every particle's random factor scales.
const float kBaseRed = 1.0f;
const float kBaseGreen = 0.5f;
const float kBaseBlue = 0.15f;

} // namespace

// Interpolated: drawn without perspective, the colour comes out unrounded, and
// the frames are those of a draw per particle, every byte.
Fire::Fire() : intensity(0.0f), size(0.0f), particles(), quads(ClipBatch::kQuads, ClipBatch::kInterpolated) {}

void Fire::setup(AM::ArchiveManager&) {
    placeParticles();
    HiddenDraw hidden;
    beginDrawing();
    quads.drawSpeck(false);
    endDrawing();
}

void Fire::placeParticles() {
    for (particle& p : particles) {
        p.angle = static_cast<float>(6.28 * randomUnit());
        p.life = static_cast<float>(2.0 * randomUnit());
        p.spare = static_cast<float>(0.15 * randomUnit());
        const float factor = static_cast<float>(0.5 * randomUnit() + 0.5);
        p.red = kBaseRed * factor;
        p.green = kBaseGreen * factor;
        p.blue = kBaseBlue * factor;
        p.rotationX = static_cast<float>(360.0 * randomUnit());
        p.rotationY = static_cast<float>(360.0 * randomUnit());
        p.rotationZ = static_cast<float>(360.0 * randomUnit());
        p.speed = static_cast<float>(0.014 * randomUnit() + 0.001);
        p.size = static_cast<float>(0.09 * randomUnit() + 0.09);
    }
}

void Fire::updateSpline(float, const std::string& name, float value) {
    if (name == "intensity")
        intensity = value / 100.0f;
    else if (name == "size")
        size = value / 10.0f;
}

void Fire::advance(float deltaTime) {
    for (particle& p : particles) {
        p.life += p.speed * deltaTime * 100.0f;
        if (p.life > 2.0f)
            p.life -= 2.0f;
        if (p.life < 0.0f)
            p.life += 2.0f;
        const float spin = deltaTime * 10550.0f * p.speed;
        p.rotationX += spin;
        p.rotationY += spin;
        p.rotationZ += spin;
    }
}

StackMatrix Fire::placement(const particle& p) const {
    const float r = p.life / 1.42f * size;
    StackMatrix place = StackMatrix::identity();
    place.translate(std::sin(p.angle) * r, std::cos(p.angle) * r, 0.0f);
    place.rotate(p.rotationX, 1, 0, 0);
    place.rotate(p.rotationY, 0, 1, 0);
    place.rotate(p.rotationZ, 0, 0, 1);
    return place;
}

void Fire::beginDrawing() {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // The quads are plain: a texture a scene left on would tint them with
    // whatever texel its last coordinate points at.
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Every quad is placed on the projection matrix over an identity modelview:
    // no perspective, x and y from -1 to 1 over the viewport.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Fire::endDrawing() {
    // The colour the last particle leaves, drawn or not, for the effects after.
    const particle& last = particles[kParticles - 1];
    glColor4f(last.red, last.green, last.blue, alphaOf(last));
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_BLEND);
}

void Fire::update(float, float deltaTime, float) {
    beginDrawing();
    advance(deltaTime);
    // Over identity modelviews each quad's placement is the whole transform.
    quads.begin();
    for (const particle& p : particles) {
        // A clear quad leaves the picture as it is, blended and without depth:
        // half the particles at any time, all of them at intensity 0.
        const float alpha = alphaOf(p);
        if (alpha <= 0.0f)
            continue;
        const float h = p.size / 1.4f;
        const ClipBatch::Corner corners[4] = {
            {h, -h, 0, 0, 0}, {h, h, 0, 0, 0}, {-h, h, 0, 0, 0}, {-h, -h, 0, 0, 0}};
        quads.add(placement(p), corners, p.red, p.green, p.blue, alpha);
    }
    quads.draw(false);
    endDrawing();
}
