#include "preball.h"

#include "pk_texturemanager.h"
#include "tn_glinclude.h"

#include <algorithm>

namespace {

// One tile's share of the ball's first window onto the panorama.
const float kTileS = 0.01767578f;
const float kTileT = 0.05976563f;

void drawTile(const PreBall::Tile& t) {
    glColor4f(1, 1, 1, t.g);
    glBegin(GL_QUADS);
    glTexCoord2f(t.s0, t.t0);
    glVertex3f(t.x0, t.y0, 0);
    glTexCoord2f(t.s0 + kTileS, t.t0);
    glVertex3f(t.x0 + t.w, t.y0, 0);
    glTexCoord2f(t.s0 + kTileS, t.t0 + kTileT);
    glVertex3f(t.x0 + t.w, t.y0 - t.h, 0);
    glTexCoord2f(t.s0, t.t0 + kTileT);
    glVertex3f(t.x0, t.y0 - t.h, 0);
    glEnd();
}

void drawBar() {
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
}

} // namespace

PreBall::Tile PreBall::tile(int row, int column, float progress) {
    Tile t;
    // No lower bound: a negative size mirrors the tile, and its alpha clamps to 0.
    t.g = std::min(1.0f, 10.0f * progress - static_cast<float>(column * row) / 40.0f);
    const float u = static_cast<float>(column) / kColumns;
    const float v = static_cast<float>(row) / kRows;
    t.x0 = 2.0f * u - 1.0f;
    t.y0 = 1.0f - 2.0f * v;
    t.w = 0.1f * t.g;
    t.h = 0.13333334f * t.g;
    t.s0 = 0.353515625f * u;
    t.t0 = 0.896484375f * v + (1.0f - t.g) / 10.0f;
    return t;
}

void PreBall::setup(AM::ArchiveManager&) {
    background = mTextureManager->loadTexture(
        "ballbg.jpg",
        Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D | Pelkar::TextureFormat::MIPMAPS),
        "");
}

void PreBall::update(float, float, float progress) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // The tiles wind clockwise: face culling left on by an effect before this
    // one (the scene players, the twister) would hide every one of them.
    glDisable(GL_CULL_FACE);
    background.bind();
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glTranslatef(0, 0, -2.4f);
    glScalef(1.333f, 0.8453039f, 1);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            drawTile(tile(r, c, progress));

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, progress);
    glPushMatrix();
    glTranslatef(0, -2, 0);
    drawBar();
    glPopMatrix();
    glTranslatef(0, 2, 0);
    drawBar();
}
