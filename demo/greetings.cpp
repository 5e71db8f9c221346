/*
 * Draws one row of a sixteen-row picture as a wide tinted quad. Triggers choose the row, the tint
 * and the size, splines set the fade and the position, and update reads whatever they last stored,
 * so a value holds until it is changed again. The picture has to be loaded by setup before update
 * can bind it.
 */
#include "greetings.h"

#include "effectpicture.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

namespace {

std::array<std::string, Letters::kGreetCount> copyGreets() {
    std::array<std::string, Letters::kGreetCount> names;
    for (int i = 0; i < Letters::kGreetCount; ++i)
        names[i] = Letters::kGreets[i];
    return names;
}

const float kRowHeight = 0.0625f;
// Keeps the neighbouring rows from bleeding in at the shown row's edges.
const float kRowInset = 0.0017f;

} // namespace

const std::array<std::string, Letters::kGreetCount> greets = copyGreets();

Greetings::Greetings()
    : alpha(1.0f), red(1.0f), green(1.0f), blue(1.0f), posx(0.0f), posy(0.0f), size(0.125f), rowOffset(0.0f) {
}

int Greetings::rowOf(const std::string& name) {
    // The match is exact, case included, and the first of two equal names would win.
    for (int i = 0; i < Letters::kGreetCount; ++i)
        if (greets[i] == name)
            return i;
    return -1;
}

void Greetings::setup(AM::ArchiveManager&) {
    picture = loadEffectPicture(*mTextureManager, "greets.png");
}

void Greetings::executeTrigger(float, const std::string& name, const std::string& value) {
    if (name == "text") {
        // Row 3 gives 96 * 0.001953125 = 0.1875, three times kRowHeight. A name the table lacks
        // leaves the row shown before in place.
        const int row = rowOf(value);
        if (row >= 0)
            rowOffset = static_cast<float>(32 * row) * 0.001953125f;
    } else if (name == "size") {
        size = Script::readFloat(value);
    } else if (name == "r") {
        red = Script::readFloat(value);
    } else if (name == "g") {
        green = Script::readFloat(value);
    } else if (name == "b") {
        blue = Script::readFloat(value);
    }
}

void Greetings::updateSpline(float, const std::string& name, float value) {
    if (name == "alpha")
        alpha = value / 10.0f;
    else if (name == "posx")
        posx = value / 10.0f;
    else if (name == "posy")
        posy = value / 10.0f;
}

void Greetings::update(float, float, float) {
    glLoadIdentity();
    beginPictureBlending(GL_ONE_MINUS_SRC_ALPHA);
    picture.bind();
    // These settings are stored with the bound texture, so they have to follow the bind.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);

    // posx counts half as much as posy: a spline value of 10 makes it 1 and puts the centre at x =
    // 0.8.
    glTranslatef(0.5f * posx + 0.3f, posy, -1.2f);
    glColor4f(red, green, blue, alpha);
    // One of 16 rows of a picture four times wider than high is 64 times wider
    // than high, as the quad is: the names show undistorted.
    const float w = 32.0f * size * 0.001953125f * 1024.0f;
    // The inset trims both edges: row 3 is sampled from 0.1892 to 0.2483 instead of 0.1875 to
    // 0.25.
    const float top = rowOffset + kRowInset;
    const float bottom = rowOffset + kRowHeight - kRowInset;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, top);
    glVertex3f(-w, size, 0);
    glTexCoord2f(0, bottom);
    glVertex3f(-w, -size, 0);
    glTexCoord2f(1, top);
    glVertex3f(w, size, 0);
    glTexCoord2f(1, bottom);
    glVertex3f(w, -size, 0);
    glEnd();

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}
