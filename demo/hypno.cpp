/*
 * Flies a line of text along a turning spiral toward the viewer, one textured quad per character.
 * Splines store the shape values, and update reads them for each glyph through halfSize and
 * opacity, with GlyphStrip supplying the texture position and the quad. Both setup and update draw
 * between beginDrawing and endDrawing, so the trial glyph meets the same GL state as the real
 * ones.
 */
#include "hypno.h"

#include "effectpicture.h"
#include "glyphstrip.h"
#include "hiddendraw.h"
#include "tn_glinclude.h"

#include <cmath>
#include <cstdlib>

namespace {

const char kScroller[] = "                "
                         "ormkrets presents quenmaravostil at kaldvinter 2024 - "
                         "by vindrik, osmaro, kelbe, tarnit and ruvel - till next year";
static_assert(sizeof kScroller - 1 == 130, "the scroller is 130 characters long");

const float kRadiansToDegrees = 180.0f / 3.1415927f;
const float kGlyphHeight = 0.9f;

// The factor is 1 / 2147483648, which fits a rand() that reaches 2147483647.
float randomUnit() {
    return static_cast<float>(std::rand()) * 4.656613e-10f;
}

// Black adds nothing under additive blending, so fog fades a glyph out: untouched up to distance
// 10, half as bright at 15, gone from 20 on.
void setFog() {
    const GLfloat black[4] = {0, 0, 0, 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, black);
    glFogf(GL_FOG_DENSITY, 0.8f);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 20.0f);
    glEnable(GL_FOG);
}

} // namespace

Hypno::Hypno() : twist(0.0f), spread(0.0f), alpha(0.0f) {}

const std::string& Hypno::text() {
    static const std::string scroller(kScroller);
    return scroller;
}

// With twist 0 every glyph has half-size 0.125; with twist 1 it swings between about -0.008 and
// 0.392. A negative value turns the quad upside down.
float Hypno::halfSize(int i, float time, float twist) {
    return 0.125f + twist * (std::sin(100.0f * static_cast<float>(i) + 4.0f * time) / 5.0f + 0.06666667f);
}

// With spread and alpha 0 the flicker runs from 0.5 to 0.7. At spread 1 it drops to zero or below,
// which GL clamps to invisible.
float Hypno::opacity(float r, float spread, float alpha) {
    return 0.2f * r + 0.5f - 0.7f * spread + 0.5f * alpha;
}

// The negated sum of the z shifts in update, so the two must change together. Glyph 16, the first
// after the spaces, starts 18 away and reaches the eye after 4.5 seconds.
float Hypno::distance(int i, float time, float alpha) {
    return -(4.0f * time - 10.0f + 1.5f * alpha - 0.5f * static_cast<float>(i));
}

void Hypno::setup(AM::ArchiveManager&) {
    font = loadEffectPicture(*mTextureManager, "font.png");
    // One glyph where the first frame's are, drawn and cleared: its shaders
    // are made in the loading phase. A frame itself takes random numbers.
    HiddenDraw hidden;
    beginDrawing();
    glTranslatef(0, 0, -10.0f);
    glColor4f(1, 1, 1, 1);
    GlyphStrip::drawGlyph(GlyphStrip::cellStart('o'), halfSize(0, 0.0f, twist), kGlyphHeight);
    endDrawing();
}

void Hypno::updateSpline(float, const std::string& name, float value) {
    if (name == "twist")
        twist = value / 10.0f;
    else if (name == "spread")
        spread = value / 10.0f;
    else if (name == "alpha")
        alpha = value / 10.0f;
}

void Hypno::beginDrawing() {
    glLoadIdentity();
    beginPictureBlending(GL_ONE);
    font.bind();
    setFog();
}

void Hypno::endDrawing() {
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void Hypno::update(float time, float, float) {
    beginDrawing();

    glRotatef(90.0f * time, 0, 0, 1);
    glTranslatef(0, 0, 4.0f * time - 10.0f);
    // The text's own length bounds the loop, whatever it holds.
    const std::string& scroller = text();
    for (size_t k = 0; k < scroller.size(); ++k) {
        const float i = static_cast<float>(k);
        const float start = GlyphStrip::cellStart(static_cast<unsigned char>(scroller[k]));
        const float half = halfSize(static_cast<int>(k), time, twist);
        glPushMatrix();
        glTranslatef(std::sin(0.25f * i) + spread, std::cos(0.25f * i) + spread, 1.5f * alpha - 0.5f * i);
        // Turns each glyph by its own angle on the spiral, so that its top points outward: glyph 6
        // sits at 1.5 radians and turns by about -86 degrees.
        glRotatef(-0.25f * i * kRadiansToDegrees, 0, 0, 1);
        glColor4f(1, 1, 1, opacity(randomUnit(), spread, alpha));
        GlyphStrip::drawGlyph(start, half, kGlyphHeight);
        glPopMatrix();
    }
    endDrawing();
}
