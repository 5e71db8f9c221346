/*
 * Loads two pictures up front and draws one of them per frame as a single blended quad. The
 * trigger and spline handlers draw nothing: they only store an index and an opacity for the next
 * update to read, so setup has to run before the first update.
 */
#include "yelvaran.h"

#include "effectpicture.h"
#include "screen2d.h"
#include "tn_glinclude.h"

Yelvaran::Yelvaran() : alpha(0.0f), pictureIndex(kGhost) {}

void Yelvaran::setup(AM::ArchiveManager&) {
    pictures[kGhost] = loadEffectPicture(*mTextureManager, "yelvaran_ghost.png");
    pictures[kLogo] = loadEffectPicture(*mTextureManager, "yelvaran.png");
}

void Yelvaran::resetTriggers() {
    pictureIndex = kGhost;
}

void Yelvaran::executeTrigger(float, const std::string& name, const std::string&) {
    if (name == "change")
        pictureIndex = kLogo;
}

void Yelvaran::updateSpline(float, const std::string& name, float value) {
    // A value of 5 gives an alpha of 0.5; other spline names are ignored.
    if (name == "alpha")
        alpha = value / 10.0f;
}

void Yelvaran::update(float, float, float) {
    beginPictureBlending(GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);

    pictures[pictureIndex].bind();
    // Filter and wrap modes belong to the bound texture, so these calls must follow bind().
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL_REPORT_ERROR("yelvaran", __LINE__,
                    "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL_REPORT_ERROR("yelvaran", __LINE__,
                    "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GL_REPORT_ERROR("yelvaran", __LINE__, "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    GL_REPORT_ERROR("yelvaran", __LINE__, "glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP)");

    // The quad spans 2.56 x 0.853 of the -1 to 1 screen: 1024 x 256 pixels.
    Screen2D::begin();
    glColor4f(1, 1, 1, alpha);
    // Half extents: 1024 / 800 = 1.28 and 256 / 600 = 0.4267.
    Screen2D::drawTexturedRect(1.28f, 0.4266667f);
    Screen2D::end();
}
