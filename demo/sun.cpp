#include "sun.h"

#include "effectrandom.h"
#include "hiddendraw.h"
#include "pk_texturemanager.h"
#include "tn_glinclude.h"

// Interpolated, as flat quads are textured otherwise. A sprite drawn alone gets
// its colour unrounded; here the GL rounds it through the sprites' depth, so
// the frames are those of a draw per sprite but for a few pixels now and then:
// in 240 frames over the intro's 15 s, 20 had 1 to 5 pixels one step off.
Sun::Sun()
    : width(0.0f), cone(0.0f), alpha(0.0f), base(0.0f), rotate(0.0f),
      quads(ClipBatch::kQuads, ClipBatch::kInterpolated) {}

Sun::~Sun() {
    for (stardate* s : sprites)
        delete s;
}

void Sun::setup(AM::ArchiveManager&) {
    sprite = mTextureManager->loadTexture(
        "sun.png",
        Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D | Pelkar::TextureFormat::MIPMAPS),
        "");
    makeSprites();
    HiddenDraw hidden;
    beginDrawing();
    quads.drawSpeck(true);
}

void Sun::makeSprites() {
    for (stardate* s : sprites)
        delete s;
    sprites.clear();
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        stardate* s = new stardate();
        sprites.push_back(s);
        s->x0 = static_cast<float>(2.0 * randomUnit() - 1.0);
        s->y = static_cast<float>(2.0 * randomUnit() - 1.0);
        s->z = 0.0f;
        s->size = static_cast<float>(0.05 * randomUnit() + 0.025);
    }
}

void Sun::updateSpline(float, const std::string& name, float value) {
    if (name == "width")
        width = value / 10.0f;
    else if (name == "cone")
        cone = value / 10.0f;
    else if (name == "alpha")
        alpha = value / 10.0f;
    else if (name == "base")
        base = value / 10.0f;
    else if (name == "rotate")
        rotate = value;
}

void Sun::rise(stardate& s, float deltaTime) {
    s.y += deltaTime * s.size;
    if (s.y > 1.0f)
        s.y -= 2.0f;
}

float Sun::xOf(const stardate& s) const {
    const float x = s.x0 + s.y * width;
    return x * (1.0f + base) * (1.0f + s.y * cone);
}

void Sun::beginDrawing() {
    glLoadIdentity();
    glTranslatef(0, 0, -1.5f);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // The sprites wind clockwise: after a scene, which leaves back faces culled,
    // they would all vanish.
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    sprite.bind();
    glRotatef(rotate, 0, 0, 1);
}

void Sun::update(float time, float deltaTime, float) {
    beginDrawing();
    float flicker = 0.0f;
    quads.begin();
    for (stardate* s : sprites) {
        // One rand() per sprite every frame, even at alpha 0: the flicker, and
        // the sequence every later draw of the frame depends on.
        flicker = static_cast<float>(0.1 * randomUnit() + 0.2) * alpha;
        rise(*s, deltaTime);
        // Added at opacity 0 or below, a sprite adds nothing.
        if (flicker <= 0.0f)
            continue;
        StackMatrix place = quads.modelview();
        place.translate(xOf(*s), s->y, s->z);
        place.rotate(-time * 2000.0f * s->size, 0, 0, 1);
        const float h = s->size;
        const ClipBatch::Corner corners[4] = {
            {-h, h, s->z, 0, 0}, {h, h, s->z, 1, 0}, {h, -h, s->z, 1, 1}, {-h, -h, s->z, 0, 1}};
        quads.add(quads.through(place), corners, 1, 1, 1, flicker);
    }
    quads.draw(true);
    // The colour and texture coordinate the last sprite leaves, drawn or not,
    // for the effects after.
    glColor4f(1, 1, 1, flicker);
    glTexCoord2f(0, 1);
}
