// Effects set up on the OpenGL device: one shared texture manager reading the
// read archives, and errors of an effect's own setup passing through.
#include "support_hud.h"

#include "tn_device_sdl3d.h"
#include "tn_effect3d.h"
#include "ts_golden.h"
#include "ts_gltest.h"

#include "pk_texturemanager.h"

#include "tn_glinclude.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads one picture in its setup and notes which archives it was given. It relies on setupInternal
// having set mTextureManager before it calls setup.
class PictureEffect : public Tolvenhark::Effect3D {
public:
    explicit PictureEffect(const std::string& file) : mFile(file) {}
    void update(float, float, float) override {}
    void setup(AM::ArchiveManager& archives) override {
        mSeenArchives = &archives;
        // A missing file throws here, so setup ends early and the effect must not count as
        // initialised.
        mTexture = mTextureManager->loadTexture(
            mFile,
            Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D | Pelkar::TextureFormat::MIPMAPS),
            "");
    }

    std::string mFile;
    AM::ArchiveManager* mSeenArchives = nullptr;
    Pelkar::Texture mTexture;
};

using GLEffect3D = TestSupport::GLDeviceTest;

TEST_F(GLEffect3D, EveryEffectSharesTheDevicesTextureManager) {
    hudtest::Assets assets("gl_effect3d_shared");
    // Four pixels of four bytes, exactly what a 2 x 2 picture needs.
    const unsigned char pixels[16] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    ASSERT_TRUE(TestSupport::writePng(assets.folder + "tile.png", pixels, 2, 2));
    PictureEffect first("tile.png");
    PictureEffect second("tile.png");
    first.setupInternal(mDevice.get(), &assets.archives);
    second.setupInternal(mDevice.get(), &assets.archives);

    for (const PictureEffect* effect : {&first, &second}) {
        EXPECT_TRUE(effect->isInitialised());
        EXPECT_EQ(effect->getDevice(), mDevice.get());
        EXPECT_EQ(effect->getTextureManager(), device().getTextureManager());
        EXPECT_EQ(effect->getArchiveManager(), &assets.archives);
        EXPECT_EQ(effect->mSeenArchives, &assets.archives);
    }
    EXPECT_EQ(device().getTextureManager()->getArchiveManager(), &assets.archives);
    // Both effects ask for the same file in the same format, so the manager must hand out the same
    // texture object and count one, not two.
    EXPECT_EQ(first.mTexture.get(), second.mTexture.get()) << "one texture for one picture";
    EXPECT_EQ(device().getTextureManager()->getTextureCount(), 1u);
}

TEST_F(GLEffect3D, AnErrorOfTheEffectsSetupPassesThroughUnchanged) {
    hudtest::Assets assets("gl_effect3d_error");
    PictureEffect effect("missing.png");
    try {
        effect.setupInternal(mDevice.get(), &assets.archives);
        // Reached only if setupInternal did not throw, so a silent failure cannot pass.
        FAIL() << "set up without its picture";
    } catch (const AM::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("missing.png"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(effect.isInitialised());
    // The failed load must not leave an entry behind in the manager.
    EXPECT_EQ(device().getTextureManager()->getTextureCount(), 0u);
}

// An effect with one texture of its own, made the way the demo's effects make
// their raw GL objects: in setup, and again after the context was replaced.
class RawTextureEffect : public Tolvenhark::Effect3D {
public:
    // A texture name means something only in the context that made it. In a newer context the same
    // number may belong to another texture, which would be deleted instead. Before setup nothing
    // has been made, and contextCurrent is false too.
    ~RawTextureEffect() override {
        if (contextCurrent())
            glDeleteTextures(1, &mTexture);
    }
    void setup(AM::ArchiveManager&) override { make(); }
    void update(float, float, float) override {
        // Asked at each update. The old name is simply overwritten, since its texture went away
        // with its context.
        if (contextReplaced()) {
            ++mRemade;
            make();
        }
    }
    void make() {
        glGenTextures(1, &mTexture);
        // Binding once turns the reserved name into a real texture, which the tests' glIsTexture
        // checks depend on.
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    GLuint mTexture = 0;
    // Counts only what update makes again, not the first texture from setup.
    int mRemade = 0;
};

class GLEffect3DContextLoss : public TestSupport::GLDeviceTest {
protected:
    Tolvenhark::DeviceSDL3D* createDevice() override { return new TestSupport::ContextLosingDevice(); }
};

TEST_F(GLEffect3DContextLoss, RawObjectsAreMadeAgainOnceForEachLostContext) {
    hudtest::Assets assets("gl_effect3d_context");
    RawTextureEffect effect;
    EXPECT_FALSE(effect.contextCurrent()) << "nothing made before setup";
    effect.setupInternal(mDevice.get(), &assets.archives);
    effect.update(0, 0, 0);
    EXPECT_EQ(effect.mRemade, 0) << "setup made them in the current context";
    EXPECT_TRUE(effect.contextCurrent());

    device().setFullscreen(false);
    EXPECT_FALSE(glIsTexture(effect.mTexture)) << "the old context is gone";
    EXPECT_FALSE(effect.contextCurrent()) << "a destructor now must not delete the old name";
    effect.update(0, 0, 0);
    // The second update after a single loss must find the context current again. If making the
    // texture did not settle that, mRemade would reach 2 and a texture would leak at every update.
    effect.update(0, 0, 0);
    EXPECT_EQ(effect.mRemade, 1);
    EXPECT_TRUE(glIsTexture(effect.mTexture));
    EXPECT_EQ(effect.contextGeneration(), device().getContextGeneration());
}

TEST_F(GLEffect3D, WhereTheContextSurvivesNothingIsMadeAgain) {
    hudtest::Assets assets("gl_effect3d_survive");
    RawTextureEffect effect;
    effect.setupInternal(mDevice.get(), &assets.archives);
    const GLuint made = effect.mTexture;
    // Two switches without a loss must leave the effect alone: the count stays 0 and the texture
    // keeps the name it got in setup.
    device().setFullscreen(true);
    device().setFullscreen(false);
    effect.update(0, 0, 0);
    EXPECT_EQ(effect.mRemade, 0);
    EXPECT_EQ(effect.mTexture, made);
    EXPECT_TRUE(glIsTexture(made));
}

} // namespace
