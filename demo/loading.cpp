/*
 * Draws the loading screen afresh on every update: it clears to black, turns the progress into a
 * number of characters and draws that many glyphs of one fixed line. The font texture comes from
 * setup, which has to run first. No reveal state carries over between frames.
 */
#include "loading.h"

#include "effectpicture.h"
#include "glyphstrip.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

#include <algorithm>
#include <cmath>

Loading::Loading() : max(0), index(0) {}

const std::string& Loading::text() {
    static const std::string line("entering yelvaran underground");
    return line;
}

int Loading::shownCharacters(float progress, int length) {
    // A loading phase with nothing to count may hand over 0 / 0; turning that
    // into an integer would be undefined.
    const float p = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    // The ten extra steps complete the line before the progress ends. With 29 characters, progress
    // 0 shows 1, 0.5 gives 19 + 1 = 20, and from about 0.72 on all 29 show. A length of 0 gives 0.
    const int last = static_cast<int>((length + 10) * p);
    return std::min(last + 1, length);
}

void Loading::setup(AM::ArchiveManager&) {
    font = loadEffectPicture(*mTextureManager, "font.png");
}

void Loading::executeTrigger(float, const std::string& name, const std::string& value) {
    // Read as strtol reads them, but held within int.
    if (name == "max")
        max = Script::readInt(value);
    else if (name == "index")
        index = Script::readInt(value);
}

void Loading::update(float, float, float progress) {
    glClearColor(0, 0, 0, 1);
    GL_REPORT_ERROR("loading", __LINE__, "glClearColor(0,0,0,1)");
    glClear(GL_COLOR_BUFFER_BIT);
    GL_REPORT_ERROR("loading", __LINE__, "glClear(GL_COLOR_BUFFER_BIT)");

    glLoadIdentity();
    beginPictureBlending(GL_ONE_MINUS_SRC_ALPHA);
    font.bind();

    const std::string& line = text();
    const int n = static_cast<int>(line.size());
    const int shown = shownCharacters(progress, n);
    for (int i = 0; i < shown; ++i) {
        glPushMatrix();
        glTranslatef(0.01f * 2.0f * static_cast<float>(i) - 0.265f, 0, -1);
        // The factor falls from 2 at the first character to about 0.55 at the last, so the line
        // darkens to the right; OpenGL clamps colour parts above 1.
        const float f = 2.0f - 1.5f * static_cast<float>(i) / static_cast<float>(n);
        glColor4f(f, 0.8f * f, 0.4f * f, 0.9f);
        GlyphStrip::drawGlyph(GlyphStrip::cellStart(static_cast<unsigned char>(line[i])), 0.01f, 1.0f);
        glPopMatrix();
    }

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}
