#include "radialblur.h"

#include "hiddendraw.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

#include <algorithm>
#include <cstring>

namespace {

const int kTextureSize = 1024;
const char* const kSource = "radialblur";

// At 1 / tan(22.5 degrees) the quad fills a 45-degree 4:3 view; it shows the
// 800 x 600 texels the frame was copied into.
void compileQuad() {
    // This scale is recorded in the list, so calling the list changes the current matrix;
    // drawZoomed loads the identity first each time, which keeps the scales from piling up.
    glScalef(1.333f, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0.5859375f);
    glVertex3f(-1, 1, -2.414f);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, -2.414f);
    glTexCoord2f(0.78125f, 0.5859375f);
    glVertex3f(1, 1, -2.414f);
    glTexCoord2f(0.78125f, 0);
    glVertex3f(1, -1, -2.414f);
    glEnd();
    GL_REPORT_ERROR(kSource, __LINE__, "glEnd()");
}

} // namespace

RadialBlur::RadialBlur()
    : texture(0), image(nullptr), list(0), amount(0.0f), step(0.0f), falloffspeed(0.0f), falloffTime(0.0f),
      lowstep(0.0f) {}

RadialBlur::~RadialBlur() {
    // Names of a lost context may belong to other objects by now.
    if (contextCurrent()) {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        if (list != 0)
            glDeleteLists(list, 1);
    }
    delete[] image;
}

void RadialBlur::setup(AM::ArchiveManager&) {
    amount = 0.9f;
    step = 1.05f;
    lowstep = 1.0f;
    if (image == nullptr) {
        const size_t bytes = static_cast<size_t>(kTextureSize) * kTextureSize * 3;
        image = new unsigned char[bytes];
        // The black picture is kept after its upload: makeObjects uploads it again for a new
        // context, and drawHidden takes its black texel from it.
        std::memset(image, 0, bytes);
    }
    makeObjects();
    drawHidden();
}

void RadialBlur::makeObjects() {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
    GL_REPORT_ERROR(kSource, __LINE__,
                    "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1024, 1024, 0, GL_RGB, GL_UNSIGNED_BYTE, data)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL_REPORT_ERROR(kSource, __LINE__, "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL_REPORT_ERROR(kSource, __LINE__, "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)");

    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    GL_REPORT_ERROR(kSource, __LINE__, "glNewList(list, GL_COMPILE)");
    compileQuad();
    glEndList();
    GL_REPORT_ERROR(kSource, __LINE__, "glEndList()");
}

void RadialBlur::resetTriggers() {
    falloffTime = 0.0f;
}

void RadialBlur::executeTrigger(float time, const std::string& name, const std::string& value) {
    if (name == "amount")
        amount = Script::readFloat(value);
    else if (name == "step")
        step = Script::readFloat(value);
    else if (name == "lowstep")
        lowstep = Script::readFloat(value);
    else if (name == "falloffspeed")
        falloffspeed = Script::readFloat(value);
    else if (name == "falloff")
        falloffTime = time;
}

float RadialBlur::zoom(float time) const {
    // With step 0.1, falloffspeed 2 and lowstep 0.02, the zoom is 1.05 a quarter second after the
    // falloff and 1.02 from 0.4 s on. At falloffspeed 0 it does not shrink.
    const float gain = step * std::max(0.0f, 1.0f - (time - falloffTime) * falloffspeed);
    return 1.0f + std::max(gain, lowstep);
}

void RadialBlur::drawZoomed(float z) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, texture);

    // The stored picture has no alpha of its own, so amount alone is its weight: at 0.9 the new
    // frame counts for a tenth, and an evenly white scene shows as 0.1, 0.19, 0.271 on its first
    // frames.
    glColor4f(1, 1, 1, amount);
    glScalef(z, z, 1);
    glCallList(list);

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void RadialBlur::update(float time, float, float) {
    // The black first picture again: the fed-back one went with the context.
    if (contextReplaced())
        makeObjects();
    drawZoomed(zoom(time));
    // Copying after the blend is what keeps earlier pictures alive in the texture, which
    // drawZoomed has left bound.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 800, 600);
}

void RadialBlur::drawHidden() {
    HiddenDraw hidden;
    drawZoomed(zoom(0.0f));
    // The copy's first use costs as much: one texel, put back black after.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, image);
}
