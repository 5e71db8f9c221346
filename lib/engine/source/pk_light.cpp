/*
 * Passes one light's state to a fixed-function OpenGL light. The position is moved to eye space
 * here, so the modelview matrix has to be the identity when activate runs, or OpenGL would
 * transform the position a second time.
 */
#include "pk_light.h"

#include "pk_glextensions.h"

#include <cmath>

namespace Pelkar {
namespace {
const char* const kSource = "pk_light";
}

Light::Light() : position(), distance(0.0f), energy(0.0f) {
    for (int i = 0; i < 4; ++i) {
        mColor[i] = 0.0f;
        mAmbient[i] = 0.0f;
    }
}

// With a constant term of 1, the light falls to half strength at the given distance: 10 gives 0.1,
// and at 10 units 1 / (1 + 0.1 * 10) is 0.5.
float Light::linearAttenuation(float distance) {
    // GL refuses an infinite or negative attenuation; such a light simply does not fade.
    if (!(distance > 0.0f) || !std::isfinite(distance))
        return 0.0f;
    const float linear = 1.0f / distance;
    // A tiny positive distance can still overflow the division to infinity.
    return std::isfinite(linear) ? linear : 0.0f;
}

void Light::activate(int lightID, const MathBase::Matrix4x4Col& view) const {
    const GLenum light = static_cast<GLenum>(lightID);
    const MathBase::Vector3f eye = view.transformPoint(position);
    // A w of 1 makes this a light at a point; 0 would make it directional.
    const GLfloat lightPos[4] = {eye.x, eye.y, eye.z, 1.0f};
    const float att_constant = 1.0f;
    const float att_linear = linearAttenuation(distance);
    const float att_quad = 0.0f;
    glLightf(light, GL_CONSTANT_ATTENUATION, att_constant);
    PK_GL_CHECK(kSource, "glLightf(lightID, GL_CONSTANT_ATTENUATION, att_constant)");
    glLightf(light, GL_LINEAR_ATTENUATION, att_linear);
    PK_GL_CHECK(kSource, "glLightf(lightID, GL_LINEAR_ATTENUATION, att_linear)");
    glLightf(light, GL_QUADRATIC_ATTENUATION, att_quad);
    PK_GL_CHECK(kSource, "glLightf(lightID, GL_QUADRATIC_ATTENUATION, att_quad)");
    glLightfv(light, GL_AMBIENT, mAmbient);
    PK_GL_CHECK(kSource, "glLightfv(lightID, GL_AMBIENT, (GLfloat*)&mAmbient)");
    glLightfv(light, GL_SPECULAR, mColor);
    PK_GL_CHECK(kSource, "glLightfv(lightID, GL_SPECULAR, (GLfloat*)&mColor)");
    glLightfv(light, GL_DIFFUSE, mColor);
    PK_GL_CHECK(kSource, "glLightfv(lightID, GL_DIFFUSE, (GLfloat*)&mColor)");
    glLightfv(light, GL_POSITION, lightPos);
    PK_GL_CHECK(kSource, "glLightfv(lightID, GL_POSITION, lightPos)");
}

} // namespace Pelkar
