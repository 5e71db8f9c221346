#include "overlay.h"

#include "effectpicture.h"
#include "screen2d.h"
#include "tn_glinclude.h"

Overlay::Overlay() : alpha(1.0f) {}

void Overlay::setup(AM::ArchiveManager&) {
    picture = loadEffectPicture(*mTextureManager, "overlay.png");
}

void Overlay::updateSpline(float, const std::string& name, float value) {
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
    Screen2D::drawTexturedQuad();
    Screen2D::end();
}
