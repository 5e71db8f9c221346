#include "havrune.h"

#include "effectpicture.h"
#include "screen2d.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

#include <cmath>

Havrune::Havrune()
    : jumpTime(0.0f), jumpSpeed(1.0f), jumpHeight(2.0f), setHeight(2.0f), alpha(0.0f), offset(0.0f),
      zoom(0.0f) {}

float Havrune::hop(float t) const {
    float phase = (t - jumpTime) * jumpSpeed;
    // Past half a wave the strip rests where the hop ended.
    if (static_cast<double>(phase) > 3.141592)
        phase = 3.141592f;
    // The clamped phase has a sine of about 0.0000007, so the resting lift is practically zero.
    return std::sin(phase) * jumpHeight;
}

void Havrune::setup(AM::ArchiveManager&) {
    picture = loadEffectPicture(*mTextureManager, "havrune.png");
}

void Havrune::resetTriggers() {
    jumpTime = 0.0f;
    jumpHeight = setHeight;
}

void Havrune::executeTrigger(float time, const std::string& name, const std::string& value) {
    if (name == "jump") {
        jumpTime = time;
        jumpHeight = -jumpHeight;
    } else if (name == "jumpspeed") {
        jumpSpeed = Script::readFloat(value);
    } else if (name == "jumpheight") {
        jumpHeight = setHeight = Script::readFloat(value);
    }
}

void Havrune::updateSpline(float, const std::string& name, float value) {
    if (name == "alpha")
        alpha = value / 10.0f;
    else if (name == "offset")
        offset = value / 10.0f;
    else if (name == "zoom")
        zoom = value / 10.0f;
}

void Havrune::update(float time, float, float progress) {
    const float h = hop(time);
    beginPictureBlending(GL_ONE);
    glDisable(GL_CULL_FACE);
    picture.bind();
    glLoadIdentity();
    glTranslatef(centreX(progress), h + offset, -1.975f + zoom);

    // The two factors cap the strip's weight at 0.45 when alpha is 1.
    glColor4f(1, 1, 1, 0.9f * alpha * 0.5f);
    Screen2D::drawTexturedRect(4, 1);
}
