#include "ball.h"

#include "pk_texturemanager.h"
#include "tn_glinclude.h"

#include "script_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char* const kSource = "ball";
const float kRandomScale = 4.656613e-10f; // rand() / 2^31

// The scale suits a RAND_MAX of 2^31 - 1. The result runs from 0 to 1, and 1 itself can occur
// because the largest integers round up to 2^31 as floats.
float random01() {
    return static_cast<float>(std::rand()) * kRandomScale;
}

// The window of the panorama the view shows, and the way it pans.
const float kWindowWidth = 0.353515625f;
const float kWindowHeight = 0.896484375f;
// kPan + kWindowWidth is exactly 1, so at progress 1 the window's right edge meets the panorama's
// right edge.
const float kPan = 0.646484375f;
const float kSphereRadius = 1.3f;

// Overwrites the current matrix, so the modelview matrix must be selected; drawParticles leaves it
// so.
void placeBackground() {
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glTranslatef(0, 0, -2.4f);
    glScalef(1.333f, 0.8453039f, 1);
}

} // namespace

Ball::Ball()
    : quadric(nullptr), particle(0), skin(0), size(24.0f), speed(0.0f), alphastep(0.025f), step(0.035f),
      count(10), layers(40) {
    resetTriggers();
}

Ball::~Ball() {
    // Names of a lost context may belong to other objects by now.
    if (contextCurrent()) {
        if (skin != 0)
            glDeleteTextures(1, &skin);
        if (particle != 0)
            glDeleteTextures(1, &particle);
    }
    // The quadric is plain memory of GLU's, not a GL object.
    if (quadric)
        gluDeleteQuadric(quadric);
}

// Row and column 16 are the centre, 1/16 per texel. There v = 1 gives 88740 >> 8 = 346, clamped to
// 255; at (24, 16) v = 0.5 gives 28050 >> 8 = 109; the corner (0, 0) gives 5. Negative values
// become 0 before the shift.
unsigned char Ball::spriteTexel(int row, int column) {
    const float a = static_cast<float>(row - 16) * 0.0625f;
    const float b = static_cast<float>(column - 16) * 0.0625f;
    const float v = 1.0f - std::sqrt(a * a + b * b);
    // The polynomial rises again below v = -0.359: a few texels past the edge glow faintly.
    const int scaled = static_cast<int>((92.0f * v + 256.0f * v * v) * 255.0f);
    return static_cast<unsigned char>(std::clamp(scaled < 0 ? 0 : scaled >> 8, 0, 255));
}

float Ball::approachFactor(float deltaTime, float speed) {
    const float share = deltaTime / 1000.0f * speed;
    if (!(share > 0.0f))
        return 0.0f;
    return std::min(1.0f, share);
}

dovik64k::Point3D Ball::pickTarget(const dovik64k::Point3D& position) {
    dovik64k::Point3D picked;
    for (;;) {
        const float x = (2.0f * random01() - 1.0f) * 4.0f;
        const float y = (2.0f * random01() - 1.0f) * 4.0f;
        const float z = (2.0f * random01() - 1.0f) * 8.0f;
        picked.set(x, y, z);
        const dovik64k::Point3D d = picked - position;
        if (!(d.x * d.x + d.y * d.y + d.z * d.z <= 4.0f))
            return picked;
    }
}

void Ball::approach(float deltaTime) {
    if (deltaTime > 0)
        position += (target - position) * approachFactor(deltaTime, speed);
}

void Ball::resetTriggers() {
    position.set(10, 0, 0);
    target.set(0, 0, 0);
}

void Ball::executeTrigger(float, const std::string& name, const std::string& value) {
    if (name == "speed")
        speed = Script::readFloat(value);
    else if (name == "move")
        target = pickTarget(position);
    // No script comes near the limits (the demo's own ball has 16 sprites and
    // 6 shells); past them a frame takes seconds to hours, and the editor, which
    // reads its keys between frames, could not even be quit. 10,000 sprites of
    // any size still draw in a fraction of a second, and so do 1,000 shells;
    // past 1 / alphastep shells each one is invisible anyway (40 at the default).
    else if (name == "layers")
        layers = std::min(Script::readInt(value), kMostLayers);
    else if (name == "count")
        count = std::min(Script::readInt(value), kMostSprites);
}

// The two steps arrive in hundredths: a value of 3.5 gives step its default 0.035. size is taken
// as it is, in pixels of the skin.
void Ball::updateSpline(float, const std::string& name, float value) {
    if (name == "alphastep")
        alphastep = value / 100.0f;
    else if (name == "step")
        step = value / 100.0f;
    else if (name == "size")
        size = value;
}

void Ball::setup(AM::ArchiveManager&) {
    background = mTextureManager->loadTexture(
        "ballbg.jpg",
        Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D | Pelkar::TextureFormat::MIPMAPS),
        "");
    if (!quadric)
        quadric = gluNewQuadric();
    if (!quadric)
        throw Tolvenhark::Exception("[Ball] Could not create a GLU quadric");
    gluQuadricNormals(quadric, GLU_SMOOTH);
    // Makes gluSphere emit texture coordinates; without them the skin would not wrap around the
    // sphere.
    gluQuadricTexture(quadric, GL_TRUE);
    makeTextures();
    // Gives the skin its storage and first picture, since makeTextures only creates its name and
    // filters.
    drawParticles(0.0f);
}

// Overwrites both names without deleting the old ones, which is right only when there are none or
// their context is gone.
void Ball::makeTextures() {
    glGenTextures(1, &skin);
    glBindTexture(GL_TEXTURE_2D, skin);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A filter without mipmaps is required: only level 0 is ever filled, and GL's default
    // minification filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    // Computed once per process; the texels do not depend on the context, so a rebuild only
    // uploads them again.
    static const struct Sprite {
        unsigned char texels[kSpriteSize * kSpriteSize];
        Sprite() {
            for (int i = 0; i < kSpriteSize; ++i)
                for (int j = 0; j < kSpriteSize; ++j)
                    texels[i * kSpriteSize + j] = spriteTexel(i, j);
        }
    } sprite;
    glGenTextures(1, &particle);
    GL_REPORT_ERROR(kSource, __LINE__, "glGenTextures(1, &particle)");
    glBindTexture(GL_TEXTURE_2D, particle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kSpriteSize, kSpriteSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 sprite.texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void Ball::drawParticles(float time) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Saves only the enable flags. Viewport, blend function and texture binding are not covered,
    // so they must be set again after this pass.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_STENCIL_TEST);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, TEXTURESIZE, TEXTURESIZE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glBindTexture(GL_TEXTURE_2D, particle);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    // With an identity projection the 128 pixels span -1 to 1, so a sprite is size pixels wide: 24
    // / 128 = 0.1875 each way. Centres reach 96 / 128 = 0.75, so sprites larger than 32 can be cut
    // off at the skin's edge.
    const float half = size / static_cast<float>(TEXTURESIZE);
    for (int n = 0; n < count; ++n) {
        glPushMatrix();
        // Only spreads the starting phases, so that the sprites follow the same kind of path from
        // different points.
        const float a = 1000.0f * static_cast<float>(n);
        const int px = static_cast<int>(96.0 * std::sin(100.0 * sinf(a) + time));
        const int py = static_cast<int>(96.0 * std::cos(100.0 * cosf(a) + 1.4 * time));
        glTranslatef(0, 0, -1);
        glTranslatef(static_cast<float>(px) / TEXTURESIZE, static_cast<float>(py) / TEXTURESIZE, 0);
        glColor3f(1, 1, 1);
        glScalef(half, half, 0);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex3f(-1, 1, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-1, -1, 0);
        glTexCoord2f(1, 0);
        glVertex3f(1, 1, 0);
        glTexCoord2f(1, 1);
        glVertex3f(1, -1, 0);
        glEnd();
        glPopMatrix();
    }

    glBindTexture(GL_TEXTURE_2D, skin);
    // Must come before the second clear, which wipes the sprites from the frame. The call also
    // reallocates the skin's image each time.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, TEXTURESIZE, TEXTURESIZE, 0);
    GL_REPORT_ERROR(kSource, __LINE__,
                    "glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0,TEXTURESIZE, TEXTURESIZE, 0)");

    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

void Ball::update(float time, float deltaTime, float progress) {
    // Has to precede drawParticles, which binds both textures.
    if (contextReplaced())
        makeTextures();
    drawParticles(time);

    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    background.bind();
    placeBackground();
    const float s = progress * kPan;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(s, 0);
    glVertex3f(-1, 1, 0);
    glTexCoord2f(s, kWindowHeight);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(s + kWindowWidth, 0);
    glVertex3f(1, 1, 0);
    glTexCoord2f(s + kWindowWidth, kWindowHeight);
    glVertex3f(1, -1, 0);
    glEnd();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // With the depth test off, the sphere's far side would otherwise paint over the near side, and
    // each shell would add its light twice.
    glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, skin);

    // Moves before the matrix is built, so this frame already shows the new position.
    approach(deltaTime);

    glLoadIdentity();
    glTranslatef(0, 0, -10);
    glTranslatef(position.x, position.y, position.z);
    glRotatef(360.0f * std::sin(0.25f * time), 1, 0, 0);
    glRotatef(360.0f * std::sin(0.25f * 1.3f * time), 0, 1, 0);

    const float grow = 1.0f + step;
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    // Scales accumulate in the matrix: the solid sphere is grow times the base radius, and shell i
    // is grow^(i + 2) times it.
    glScalef(grow, grow, grow);
    gluSphere(quadric, kSphereRadius, 32, 32);

    glEnable(GL_BLEND);
    for (int i = 0; i < layers; ++i) {
        // With the default 0.025, the last of 40 shells still has alpha 0.025; with 0.05, only the
        // first 20 are drawn.
        const float alpha = 1.0f - static_cast<float>(i) * alphastep;
        glColor4f(1, 1, 1, alpha);
        glScalef(grow, grow, grow);
        // Added at no opacity (without depth) a shell changes no pixel: the
        // fill of the largest shells is saved, the matrix still grows.
        if (alpha > 0.0f)
            gluSphere(quadric, kSphereRadius, 32, 32);
    }
}
