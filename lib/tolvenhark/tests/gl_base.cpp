// The runner end to end in a real OpenGL window: a video dump's frames, Escape and
// quit sent through SDL's queue with the editing HUD hidden and shown, a
// screenshot, and the configuration written back (or left alone after an error).
#include "base_stage.h"

#include "tn_effect3d.h"
#include "tn_glinclude.h"
#include "tn_hud.h"
#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using basetest::Stage;

namespace {

const int kWidth = 160;
const int kHeight = 120;

std::string glDemo(const std::string& extra) {
    return "<demo>\n<window caption=\"gl\" width=\"160\" height=\"120\" mode=\"windowed\" type=\"opengl\"/>\n"
           "<music file=\"music.wav\"/>\n<script file=\"script.xml\"/>\n" +
           extra + "</demo>\n";
}

// Fills the frame with a grey that tells the frame's time in thirtieths of a second.
class GreyEffect : public Tolvenhark::Effect3D {
public:
    void setup(AM::ArchiveManager&) override {}
    void update(float time, float, float) override {
        ++frames;
        const float level = static_cast<float>(greyOf(time)) / 255.0f;
        glClearColor(level, level, level, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (onUpdate)
            onUpdate(*this);
    }
    static int greyOf(float time) { return static_cast<int>(std::lround(time * 30.0f)) * 8; }

    int frames = 0;
    std::function<void(GreyEffect&)> onUpdate;
};

class GLBase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestSupport::haveDisplay())
            GTEST_SKIP() << "no display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
};

std::string frameName(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "dump.%010d.png", n);
    return name;
}

// A busy X server now and then refuses a connection for a moment: a load that
// fails only to reach the display is tried again, as the GL fixture does.
std::unique_ptr<Tolvenhark::Base> loadRunner(Stage& stage) {
    std::string lastError;
    for (int attempt = 0; attempt < 40; ++attempt) {
        std::unique_ptr<Tolvenhark::Base> base(new Tolvenhark::Base());
        stage.addArchives(*base);
        try {
            base->load("");
            return base;
        } catch (const std::exception& error) {
            if (std::strstr(error.what(), "Video initialization failed") == nullptr)
                throw;
            lastError = error.what();
        }
        base.reset();
        usleep(50 * 1000);
    }
    ADD_FAILURE() << "no usable X display: " << lastError;
    return nullptr;
}

void pushQuit() {
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

} // namespace

TEST_F(GLBase, VideoDumpAtTenFramesASecondEveryThirdFrame) {
    Stage stage("gl_dump");
    // Frames step by a thirtieth of a second from the start; the script ends at
    // 0.51 s, so loop frame 15 (at 16/30 s) is the first past the end and the last.
    stage.file("script.xml", basetest::makeScript(1, "grey", 0.0f, 0.51f));
    stage.config(
        glDemo("<videodump name=\"dump.png\" width=\"1\" height=\"1\" fps=\"10\" frameskip=\"3\"/>\n"));
    {
        std::unique_ptr<Tolvenhark::Base> runner = loadRunner(stage);
        ASSERT_NE(runner, nullptr);
        Tolvenhark::Base& base = *runner;
        GreyEffect grey;
        base.addEffect("grey0", &grey);
        base.run();
        EXPECT_EQ(grey.frames, 15) << "loop frames 0 to 14 lie inside the script";
    }
    AM::ArchiveManager frames;
    frames.addArchive(stage.root + "screenshots/");
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(std::filesystem::exists(stage.root + "screenshots/" + frameName(n))) << frameName(n);
        if (n == 5)
            break; // the frame past the end draws no effect
        AM::Image picture = frames.loadImage(frameName(n));
        ASSERT_EQ(picture->getWidth(), kWidth);
        ASSERT_EQ(picture->getHeight(), kHeight);
        // Written frame n is loop frame 3n, which shows the time (3n + 1) / 30.
        const int expected = GreyEffect::greyOf((3.0f * n + 1.0f) / 30.0f);
        const unsigned char* data = picture->getData();
        const int corners[] = {0, kWidth - 1, (kHeight - 1) * kWidth, kHeight * kWidth - 1};
        for (int at : corners) {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(data[at * 4 + channel], expected, 1) << frameName(n) << " pixel " << at;
            EXPECT_EQ(data[at * 4 + 3], 255);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(stage.root + "screenshots/" + frameName(6)));
}

TEST_F(GLBase, EscapeAndQuitEndTheRunOnlyWhileTheHudIsHidden) {
    Stage stage("gl_escape");
    stage.file("script.xml", basetest::makeScript(1, "grey", 0.0f, 60.0f));
    stage.config(glDemo("<time start=\"0.25\"/>\n<hud mini=\"on\"/>\n"));
    int escapedAt = -1;
    {
        std::unique_ptr<Tolvenhark::Base> runner = loadRunner(stage);
        ASSERT_NE(runner, nullptr);
        Tolvenhark::Base& base = *runner;
        GreyEffect grey;
        base.addEffect("grey0", &grey);
        grey.onUpdate = [&](GreyEffect& effect) {
            switch (effect.frames) {
            case 2:
                basetest::pushKey(SDLK_TAB);
                basetest::pushKey(SDLK_ESCAPE);
                break;
            case 4:
                EXPECT_TRUE(base.getHud()->mVisible);
                pushQuit();
                break;
            case 6:
                basetest::pushKey(SDLK_ESCAPE);
                break;
            case 8:
                basetest::pushKey(SDLK_TAB);
                basetest::pushKey(SDLK_ESCAPE);
                escapedAt = effect.frames;
                break;
            default:
                break;
            }
        };
        base.run();
        // The frame that reads the Escape is still drawn, and it is the last.
        EXPECT_EQ(grey.frames, escapedAt + 1);
        EXPECT_FALSE(base.getHud()->mVisible);
    }
    const std::string written = stage.config();
    EXPECT_NE(written.find("<time start=\"0.25\""), std::string::npos) << written;
    EXPECT_NE(written.find("mini=\"on\""), std::string::npos) << written;
    EXPECT_NE(written.find("mode=\"windowed\""), std::string::npos) << written;
    EXPECT_NE(written.find("mute=\"off\""), std::string::npos) << written;
}

TEST_F(GLBase, ScreenshotHoldsTheFrameShown) {
    Stage stage("gl_screenshot");
    stage.file("script.xml", basetest::makeScript(1, "grey", 0.0f, 60.0f));
    stage.config(glDemo("<time start=\"1\"/>\n"));
    {
        std::unique_ptr<Tolvenhark::Base> runner = loadRunner(stage);
        ASSERT_NE(runner, nullptr);
        Tolvenhark::Base& base = *runner;
        GreyEffect grey;
        base.addEffect("grey0", &grey);
        grey.onUpdate = [&](GreyEffect& effect) {
            if (effect.frames == 1)
                basetest::pushKey(SDLK_SPACE); // hold the time, so every frame is alike
            if (effect.frames == 3)
                basetest::pushKey(SDLK_s);
            if (effect.frames == 4)
                basetest::pushKey(SDLK_ESCAPE);
        };
        base.run();
        ASSERT_TRUE(base.isPaused());
        const int expected = GreyEffect::greyOf(base.getHeldTime());
        AM::ArchiveManager shots;
        shots.addArchive(stage.root + "screenshots/");
        AM::Image picture = shots.loadImage("screenshot.png");
        ASSERT_EQ(picture->getWidth(), kWidth);
        const unsigned char* data = picture->getData();
        const int middle = (kHeight / 2) * kWidth + kWidth / 2;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(data[middle * 4 + channel], expected, 1);
    }
}

TEST_F(GLBase, AnErrorInsideLoadLeavesTheConfigurationUntouched) {
    Stage stage("gl_loaderror");
    const std::string text = glDemo("<videodump name=\"dump.mkv\" fps=\"25\"/>\n");
    stage.file("script.xml", basetest::makeScript(1, "grey", 0.0f, 1.0f));
    stage.config(text);
    // The videodump comes after the window: the error is raised with the window open.
    try {
        loadRunner(stage);
        ADD_FAILURE() << "a videodump no writer takes must stop load";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Could not find something that could write to 'dump.mkv'");
    }
    EXPECT_EQ(stage.config(), text);
}

TEST_F(GLBase, FullScreenSwitchesAtTheEndOfTheFrameAndIsWrittenBack) {
    Stage stage("gl_fullscreen");
    stage.file("script.xml", basetest::makeScript(1, "grey", 0.0f, 60.0f));
    stage.config(glDemo(""));
    {
        std::unique_ptr<Tolvenhark::Base> runner = loadRunner(stage);
        ASSERT_NE(runner, nullptr);
        Tolvenhark::Base& base = *runner;
        GreyEffect grey;
        base.addEffect("grey0", &grey);
        grey.onUpdate = [&](GreyEffect& effect) {
            switch (effect.frames) {
            case 1:
                basetest::pushKey(SDLK_TAB); // the HUD's texture exists when the context goes
                break;
            case 2:
                basetest::pushKey(SDLK_RETURN, KMOD_LCTRL);
                basetest::pushKey(SDLK_RETURN, KMOD_LCTRL);
                break;
            case 4:
                EXPECT_FALSE(base.getDevice()->isFullscreen()) << "two presses in one frame switch nothing";
                basetest::pushKey(SDLK_RETURN, KMOD_LALT);
                break;
            case 6:
                EXPECT_TRUE(base.wantsFullscreen());
                EXPECT_TRUE(base.getDevice()->isFullscreen());
                basetest::pushKey(SDLK_TAB);
                basetest::pushKey(SDLK_ESCAPE);
                break;
            default:
                break;
            }
        };
        base.run();
        EXPECT_EQ(grey.frames, 7);
    }
    EXPECT_NE(stage.config().find("mode=\"fullscreen\""), std::string::npos) << stage.config();
}
