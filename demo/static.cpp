#include "static.h"

#include <cstdlib>

// Rows 0 to 3 are the four quarters as they lie, 4 to 7 the same with s mirrored, 8 to 11 with t
// mirrored, and 12 to 15 with both.
const float Static::tex[kViews][8] = {
    {0, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0.5f}, {0.5f, 0, 1, 0, 0.5f, 0.5f, 1, 0.5f},
    {0, 0.5f, 0.5f, 0.5f, 0, 1, 0.5f, 1}, {0.5f, 0.5f, 1, 0.5f, 0.5f, 1, 1, 1},
    {1, 0, 0.5f, 0, 1, 0.5f, 0.5f, 0.5f}, {0.5f, 0, 0, 0, 0.5f, 0.5f, 0, 0.5f},
    {1, 0.5f, 0.5f, 0.5f, 1, 1, 0.5f, 1}, {0.5f, 0.5f, 0, 0.5f, 0.5f, 1, 0, 1},
    {0, 1, 0.5f, 1, 0, 0.5f, 0.5f, 0.5f}, {0.5f, 1, 1, 1, 0.5f, 0.5f, 1, 0.5f},
    {0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0}, {0.5f, 0.5f, 1, 0.5f, 0.5f, 0, 1, 0},
    {1, 1, 0.5f, 1, 1, 0.5f, 0.5f, 0.5f}, {0.5f, 1, 0, 1, 0.5f, 0.5f, 0, 0.5f},
    {1, 0.5f, 0.5f, 0.5f, 1, 0, 0.5f, 0}, {0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0, 0},
};

Static::Static() : noiseTexture(0), frameIndex(0), falloffSpeed(0.0f), falloffTime(0.0f), size(1.0f) {}

Static::~Static() {
    // The name of a lost context may belong to another object by now.
    if (noiseTexture && contextCurrent())
        glDeleteTextures(1, &noiseTexture);
}

std::vector<unsigned char> Static::makeNoise() {
    std::vector<unsigned char> noise(kNoiseSide * kNoiseSide);
    // The remainder is 0 to 254, so no texel is fully opaque.
    for (unsigned char& n : noise)
        n = static_cast<unsigned char>(std::rand() % 255);
    return noise;
}

void Static::setup(AM::ArchiveManager&) {
    noiseBytes = makeNoise();
    makeTexture();
}

void Static::makeTexture() {
    if (!noiseTexture)
        glGenTextures(1, &noiseTexture);
    glBindTexture(GL_TEXTURE_2D, noiseTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kNoiseSide, kNoiseSide, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 noiseBytes.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL_REPORT_ERROR("static", __LINE__, "glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 512, 512, ...)");
}

void Static::resetTriggers() {
    falloffTime = 0.0f;
}

void Static::executeTrigger(float t, const std::string& name, const std::string& value) {
    if (name == "falloff")
        falloffTime = t;
    else if (name == "falloffspeed")
        falloffSpeed = static_cast<float>(std::strtod(value.c_str(), nullptr));
    else if (name == "size")
        size = static_cast<float>(std::strtod(value.c_str(), nullptr));
}

void Static::update(float t, float, float) {
    if (contextReplaced()) {
        // The old name went with the lost context.
        noiseTexture = 0;
        makeTexture();
    }
    const float a = opacityAt(t);
    if (a < 0.0f)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, noiseTexture);
    glLoadIdentity();
    glColor4f(0, 0, 0, a);
    glScalef(size, size, 1);

    const float* view = tex[frameIndex / 4];
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(view[0], view[1]);
    glVertex3f(-1, 1, 0);
    glTexCoord2f(view[2], view[3]);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(view[4], view[5]);
    glVertex3f(1, 1, 0);
    glTexCoord2f(view[6], view[7]);
    glVertex3f(1, -1, 0);
    glEnd();

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    frameIndex = (frameIndex + 4) % 64;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
