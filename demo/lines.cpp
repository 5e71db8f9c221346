#include "lines.h"

#include "screen2d.h"
#include "tn_glinclude.h"
#include "effectrandom.h"

#include "script_numbers.h"

#include <algorithm>

LinesScene::LinesScene() : displayList(0), count(100), alpha(1.0f) {}

LinesScene::~LinesScene() {
    // The name of a lost context may belong to another object by now.
    if (displayList != 0 && contextCurrent())
        glDeleteLists(displayList, 1);
}

void LinesScene::setup(AM::ArchiveManager&) {
    makeList();
}

void LinesScene::makeList() {
    if (displayList == 0)
        displayList = glGenLists(1);
    if (displayList == 0)
        throw Tolvenhark::Exception("[LinesScene] Could not create a display list");
    // A strip 0.008 wide (a little over 3 pixels of 800) over the full height.
    glNewList(displayList, GL_COMPILE);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex3f(-0.004f, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-0.004f, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(0.004f, 1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(0.004f, -1, 0);
    glEnd();
    glEndList();
}

void LinesScene::executeTrigger(float, const std::string& name, const std::string& value) {
    // At full opacity 10,000 scratches darken every pixel as far as the
    // blending goes, and a frame of them still takes a few milliseconds; the
    // INT_MAX an overlong value reads as would take hours, with the editor's
    // keys read only between frames.
    if (name == "count")
        count = std::min(Script::readInt(value), kMostScratches);
}

void LinesScene::updateSpline(float, const std::string& name, float value) {
    if (name == "alpha")
        alpha = value / 10.0f;
}

void LinesScene::update(float, float, float) {
    if (contextReplaced()) {
        // The old name went with the lost context.
        displayList = 0;
        makeList();
    }
    Screen2D::begin();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0, 0, 0.4f * alpha);
    for (int i = 0; i < count; ++i) {
        glPushMatrix();
        glTranslatef(2 * randomUnitf() - 1, 0, -1);
        glCallList(displayList);
        glPopMatrix();
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    Screen2D::end();
}
