#include "support_effects.h"

#include "crashscene.h"
#include "fire.h"
#include "hypno.h"
#include "particles.h"
#include "radialblur.h"
#include "render2texture.h"
#include "sun.h"
#include "twister.h"

#include "tn_glinclude.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

typedef EffectTest::EffectFrames HiddenSetups;

struct HiddenSetup {
    const char* name;
    std::function<Tolvenhark::Effect3D*()> make;
    unsigned seed;     // what setup seeds rand() with, or 0
    int randomNumbers; // what setup takes after that
};

const HiddenSetup kSetups[] = {
    {"fire", [] { return new Fire(); }, 0, 9 * Fire::kParticles},
    {"sun", [] { return new Sun(); }, 0, 3 * Sun::kSprites},
    {"particles", [] { return new ParticlesScene(); }, 0, 0},
    {"twister", [] { return new TwisterScene(); }, 0, 0},
    {"blur", [] { return new RadialBlur(); }, 0, 0},
    {"hypno", [] { return new Hypno(); }, 0, 0},
    {"crash", [] { return new CrashScene(); }, 38912, 0},
};

// The number rand() gives after seed (5 for none) and n numbers.
int randomAfter(unsigned seed, int n) {
    std::srand(seed ? seed : 5);
    for (int i = 0; i < n; ++i)
        std::rand();
    return std::rand();
}

// Each of these draws its first frame hidden in setup, so that the GL makes its
// shaders in the loading phase: the draw leaves no trace in the GL state or the
// back buffer, and takes no random number (the frames after depend on them).
TEST_F(HiddenSetups, DrawNothingChangeNoStateAndTakeNoRandomNumber) {
    Render2Texture capture; // the crash draws its hidden frame once the capture exists
    setUp(capture);
    for (const HiddenSetup& s : kSetups) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glShadeModel(GL_SMOOTH);
        glColor4f(0.5f, 0.25f, 0.125f, 1.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1, 2, 3);
        const std::unique_ptr<Tolvenhark::Effect3D> effect(s.make());
        std::srand(5);
        setUp(*effect);
        EXPECT_EQ(randomAfter(s.seed, s.randomNumbers), std::rand()) << s.name;

        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << s.name;
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << s.name;
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << s.name;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << s.name;
        EXPECT_FALSE(glIsEnabled(GL_FOG)) << s.name;
        GLint mode = 0, shading = 0, source = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_SHADE_MODEL, &shading);
        glGetIntegerv(GL_BLEND_SRC, &source);
        EXPECT_EQ(GL_MODELVIEW, mode) << s.name;
        EXPECT_EQ(GL_SMOOTH, shading) << s.name;
        EXPECT_EQ(GL_ONE, source) << s.name;
        GLfloat modelview[16], colour[4];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(3.0f, modelview[14]) << s.name;
        EXPECT_EQ(0.25f, colour[1]) << s.name;
        unsigned char middle[4 * 16];
        glReadBuffer(GL_BACK);
        glReadPixels(396, 296, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, middle);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(0, middle[i * 4] + middle[i * 4 + 1] + middle[i * 4 + 2])
                << s.name << ": the hidden draw shows";
        if (Sun* sun = dynamic_cast<Sun*>(effect.get()))
            sun->sprite.release();
        if (Hypno* hypno = dynamic_cast<Hypno*>(effect.get()))
            hypno->font.release();
    }
}

// The blur feeds its own picture back: the hidden copy must leave it black.
TEST_F(HiddenSetups, TheBlursFeedbackStaysBlack) {
    RadialBlur blur;
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    setUp(blur);
    std::vector<unsigned char> texels(1024 * 1024 * 3);
    glBindTexture(GL_TEXTURE_2D, blur.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    for (int i = 0; i < 64 * 3; ++i)
        EXPECT_EQ(0, texels[i]) << i;
}

} // namespace
