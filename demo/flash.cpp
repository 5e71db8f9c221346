/*
 * Covers the screen with a single blended colour that fades out as the effect progresses; triggers
 * set its channels one at a time, and each keeps its value until the next trigger for it.
 */
#include "flash.h"

#include "hiddendraw.h"
#include "screen2d.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

Flash::Flash() : red(0.0f), green(0.0f), blue(0.0f) {}

void Flash::executeTrigger(float, const std::string& name, const std::string& value) {
    // A script may hold any number: one beyond float must not be an undefined conversion.
    const float v = Script::readFloat(value);
    if (name == "r")
        red = v;
    else if (name == "g")
        green = v;
    else if (name == "b")
        blue = v;
}

void Flash::update(float, float, float progress) {
    Screen2D::begin();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // At progress 0.25 the alpha is 0.75, leaving a quarter of the frame beneath visible.
    glColor4f(red, green, blue, 1.0f - progress);
    Screen2D::drawQuad();
    Screen2D::end();
}

void Flash::setup(AM::ArchiveManager&) {
    HiddenDraw hidden;
    update(0.0f, 0.0f, 0.0f);
}
