/*
 * Runs DrevPlayer on real GL frames and checks its camera, its picture and the state that setup
 * leaves. A test builds its player, hands the fixture's device and archives to setupInternal and
 * reads the camera or pixels after that; frames come from frameAt, which clears, updates and
 * captures. The last test takes the failing path, where setupInternal throws and the player stays
 * uninitialised.
 */
#include "drevplayer.h"

#include "am.h"
#include "pk_camera.h"
#include "ts_gltest.h"

#include <cmath>

namespace {

class DrevPlayerTest : public TestSupport::GLDeviceTest {
protected:
    void SetUp() override {
        TestSupport::GLDeviceTest::SetUp();
        if (IsSkipped())
            return;
        archives.addArchive(std::string(YD_GENERATED_DIR) + "/scenes/");
    }

    // Sums the absolute byte differences over all four channels and divides by the byte count, so
    // the result runs from 0 to 255. Images that differ by 4 in one channel of every pixel give
    // 1.0. The loop goes by a's size, so b must have the same size.
    double meanDifference(const AM::Image& a, const AM::Image& b) {
        const size_t n = static_cast<size_t>(a->getWidth()) * a->getHeight() * 4;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) sum += std::abs(a->getData()[i] - b->getData()[i]);
        return sum / n;
    }

    // The black clear comes before update, so colour in the capture comes from the player. The
    // time step is 0, so a second call with the same time asks for the same moment again.
    AM::Image frameAt(DrevPlayer& player, float time) {
        device().beginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        player.update(time, 0.0f, 0.0f);
        return endFrameAndCapture();
    }

    AM::ArchiveManager archives;
};

TEST_F(DrevPlayerTest, ForcesTheFarPlaneAndLiftsTheCameraWithoutAddingUp) {
    DrevPlayer player("katedral.xml", 2000.0f);
    player.setupInternal(&device(), &archives);
    Pelkar::Camera* camera = player.getEngine().getActiveCamera();
    ASSERT_NE(nullptr, camera);

    const AM::Image level = frameAt(player, 12.0f);
    const float levelY = camera->position.y;
    EXPECT_EQ(2000.0f, camera->far);

    player.updateSpline(0.0f, "y", 15.0f); // 1.5 units up
    // Were the name matched without regard to case, this would lift the camera by 90 units; the
    // 1.5 expected below shows that "Y" has no effect.
    player.updateSpline(0.0f, "Y", 900.0f);
    const AM::Image lifted = frameAt(player, 12.0f);
    EXPECT_FLOAT_EQ(levelY + 1.5f, camera->position.y);
    frameAt(player, 12.0f);
    EXPECT_FLOAT_EQ(levelY + 1.5f, camera->position.y) << "the lift must not add up from frame to frame";
    EXPECT_GT(meanDifference(level, lifted), 1.0) << "a lifted camera sees another picture";
}

TEST_F(DrevPlayerTest, DrawsTheAbyssLitAndTextured) {
    DrevPlayer player("avgrund.xml", 2000.0f);
    player.setupInternal(&device(), &archives);
    const AM::Image frame = frameAt(player, 13.0f);
    const unsigned char* p = frame->getData();
    const size_t n = static_cast<size_t>(frame->getWidth()) * frame->getHeight();
    size_t lit = 0;
    for (size_t i = 0; i < n; ++i)
        if (p[i * 4] + p[i * 4 + 1] + p[i * 4 + 2] > 60)
            ++lit;
    EXPECT_GT(lit, n / 4) << "most of the picture is the scene, not the black it was drawn over";
}

// Setup draws the scene once so that its first shown frame does not wait for
// the GL's shader compiler; that draw must leave no trace for the loading screen.
TEST_F(DrevPlayerTest, SetupDrawsHiddenAndPutsTheStateBack) {
    // Blending on and a coloured clear differ from GL's defaults, so a setup that resets state
    // instead of restoring it is caught.
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    DrevPlayer player("avgrund.xml", 2000.0f);
    player.setupInternal(&device(), &archives);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat modelview[16], clearColor[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // GL stores matrices by columns, so the translation sits in elements 12 to 14.
    EXPECT_EQ(modelview[12], 1.0f);
    EXPECT_EQ(modelview[13], 2.0f);
    EXPECT_EQ(modelview[14], 3.0f);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    EXPECT_FLOAT_EQ(clearColor[2], 0.4f);

    unsigned char pixels[4 * 64];
    glReadBuffer(GL_BACK);
    // Black is expected although the clear colour is not black: its blue of 0.4 would read back as
    // 102.
    glReadPixels(368, 268, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2], 0) << "the scene shows in the back buffer";
}

TEST_F(DrevPlayerTest, AMissingSceneFailsSetup) {
    DrevPlayer player("no_such_scene.xml", 2000.0f);
    EXPECT_THROW(player.setupInternal(&device(), &archives), std::exception);
    EXPECT_FALSE(player.isInitialised());
}

} // namespace
