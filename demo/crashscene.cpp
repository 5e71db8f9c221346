#include "crashscene.h"

#include "hiddendraw.h"
#include "render2texture.h"
#include "screen2d.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int crashType = 0;

namespace {

// Ten tiles of this width span 13.3333 units, from -6.66665 to 6.66665, and take 800 columns and
// 600 rows of the texture.
const float kTileWidth = 1.33333f;
const float kTileS = 0.078125f;   // 80 of the texture's 1024 columns
const float kTileT = 0.05859375f; // 60 of its 1024 rows
const float kHalfPi = 1.5707964f;

void turnTile(float m) {
    switch (crashType) {
    case 0:
        glRotatef(90.0f * m, 0, 1, 0);
        break;
    case 1:
        glRotatef(90.0f * m, 1, 0, 0);
        break;
    case 2:
        glRotatef(-90.0f * m, 0, 1, 0);
        break;
    default:
        glRotatef(-90.0f * m, 1, 0, 0);
        break;
    }
}

void drawTile(float s0, float t0, float m) {
    const float fade = std::sin(kHalfPi * m);
    glColor4f(1, 1, 1, 1 - 0.8f * fade);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(s0, t0 + kTileT);
    glVertex3f(0, 1, 0);
    glTexCoord2f(s0, t0);
    glVertex3f(0, 0, 0);
    glTexCoord2f(s0 + kTileS, t0 + kTileT);
    glVertex3f(kTileWidth, 1, 0);
    glTexCoord2f(s0 + kTileS, t0);
    glVertex3f(kTileWidth, 0, 0);
    glEnd();

    // Texturing stays on, so the outline takes its colour from the last coordinate set above, the
    // texel at the tile's lower right corner.
    glColor4f(1, 1, 1, 0.4f - 0.2f * fade);
    glLineWidth(2);
    glBegin(GL_LINE_STRIP);
    glVertex3f(kTileWidth, 1, 0);
    glVertex3f(kTileWidth, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 1, 0);
    glVertex3f(kTileWidth, 1, 0);
    glEnd();
}

// The frame keeps a tenth of its brightness under the flying tiles.
void darken() {
    Screen2D::begin();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.9f);
    Screen2D::drawQuad();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    Screen2D::end();
}

} // namespace

CrashScene::CrashScene() : crashTime(0.0f), speed(0.0f), color(0) {}

void CrashScene::setup(AM::ArchiveManager&) {
    std::srand(38912);
    color = 1;
    // A frame at setup (the tiles at their full spread, darkening the frame)
    // makes the shaders the first crash needs; update only reads render_texture,
    // so it is drawn only once the capture has made it.
    if (render_texture != 0) {
        HiddenDraw hidden;
        // With time, crash time and speed all zero, m is 1, so both darken and drawTile run.
        update(0.0f, 0.0f, 0.0f);
    }
}

void CrashScene::resetTriggers() {
    crashTime = 0.0f;
}

void CrashScene::executeTrigger(float time, const std::string& name, const std::string& value) {
    if (name == "speed") {
        speed = Script::readFloat(value);
    } else if (name == "crash") {
        crashTime = time;
        crashType = nextCrashType(crashType);
    } else if (name == "color") {
        color = value == "white" ? 1 : 0;
    }
}

float CrashScene::tileOffset(float time, float crashTime, float speed) {
    // Only the upper end is limited: at speed 2 the offset is 0.5 after a quarter second and stays
    // 0 from half a second on. A speed of 0 holds the tiles out at 1.
    return 1.0f - std::min(1.0f, (time - crashTime) * speed);
}

void CrashScene::update(float time, float, float) {
    const float m = tileOffset(time, crashTime, speed);
    bindRenderTexture(contextGeneration());
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (m > 0)
        darken();

    glLoadIdentity();
    const float spread = 1.0f + 0.5f * m;
    for (int r = 0; r < kTiles; ++r) {
        const float y = -5.0f + static_cast<float>(r);
        const float t0 = kTileT * static_cast<float>(r);
        for (int c = 0; c < kTiles; ++c) {
            const float x = -6.66665f + kTileWidth * static_cast<float>(c);
            const float s0 = kTileS * static_cast<float>(c);
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA);
            glPushMatrix();
            // The tile turns about its own lower left corner. The second translation follows the
            // turn, so it runs along the turned z axis: for type 0 at m = 1 it moves the tile 4
            // units along x.
            glTranslatef(x * spread, y * spread, -11.5f);
            turnTile(m);
            glTranslatef(0, 0, 4.0f * m);
            if (m > 0)
                drawTile(s0, t0, m);
            glPopMatrix();
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}
