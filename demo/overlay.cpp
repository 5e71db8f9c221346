/*
 * Blends one picture over whatever the frame already holds, leaving out the part that cannot show.
 * Setup loads the picture, measures its clear middle and stores the corners to draw; from then on
 * the spline sets the opacity and each update sends the stored corners to GL. Setup must come
 * first, as there are no corners before it.
 */
#include "overlay.h"

#include "am.h"

#include "effectpicture.h"
#include "hiddendraw.h"
#include "screen2d.h"
#include "tn_glinclude.h"

Overlay::Overlay() : alpha(1.0f) {}

void Overlay::setup(AM::ArchiveManager& archives) {
    picture = loadEffectPicture(*mTextureManager, "overlay.png");
    // The registry hands out the picture the texture was just made of.
    const AM::Image pixels = archives.loadImage("overlay.png");
    // A null picture gives radius 0, for which quads returns the single full-screen quad.
    const float radius =
        pixels.isNull() ? 0.0f : OverlayRing::clearRadius(pixels->getData(), pixels->getWidth(), pixels->getHeight());
    // Corners come in fours, as GL_QUADS in update takes them: 64 for the 16-sided ring, 4 for
    // radius 0.
    mRing = OverlayRing::quads(radius);
    HiddenDraw hidden;
    update(0.0f, 0.0f, 0.0f);
}

void Overlay::updateSpline(float, const std::string& name, float value) {
    // 100 gives 1, 25 gives 0.25; other spline names are ignored.
    if (name == "alpha")
        alpha = value / 100.0f;
}

void Overlay::update(float, float, float) {
    Screen2D::begin();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    picture.bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL_REPORT_ERROR("overlay", __LINE__, "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL_REPORT_ERROR("overlay", __LINE__, "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GL_REPORT_ERROR("overlay", __LINE__, "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    GL_REPORT_ERROR("overlay", __LINE__, "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP)");
    glColor4f(1, 1, 1, alpha);
    glBegin(GL_QUADS);
    for (const OverlayRing::Corner& corner : mRing) {
        glTexCoord2f(corner.s, corner.t);
        glVertex3f(corner.x, corner.y, 0);
    }
    glEnd();
    Screen2D::end();
}
