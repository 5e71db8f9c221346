#include "tn_glinclude.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A real OpenGL window: the check must see the errors the driver raises.
class GlCheckInContext : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        // A display is named, so a window must open. A busy virtual X server now
        // and then refuses a connection for a moment: a few short retries tell
        // that from a real failure.
        std::string error;
        for (int attempt = 0; attempt < 40 && !mSdl; ++attempt) {
            if (SDL_Init(SDL_INIT_VIDEO) == 0) {
                SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
                if (SDL_SetVideoMode(64, 64, 0, SDL_OPENGL | SDL_ANYFORMAT) != nullptr) {
                    mSdl = true;
                    break;
                }
                error = SDL_GetError();
                SDL_Quit();
            } else {
                error = SDL_GetError();
            }
            SDL_Delay(50);
        }
        ASSERT_TRUE(mSdl) << "no OpenGL window on the display: " << error;
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (mSdl)
            SDL_Quit();
    }

    static std::string check(const char* file, int line, const char* text) {
        try {
            GL_REPORT_ERROR(file, line, text);
        } catch (const Tolvenhark::Exception& e) {
            return e.what();
        }
        return "";
    }

private:
    bool mSdl = false;
};

TEST_F(GlCheckInContext, ReportsTheDriversErrorOnceAndNamesTheCheckedCall) {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    EXPECT_EQ(check("clear", 119, "glClearColor(mR,mG,mB,1)"), "");

    glEnd(); // outside glBegin: an invalid operation
    EXPECT_EQ(check("clear", 120, "glClearColor(mR,mG,mB,1)"),
              "[Tolvenhark] GL-error at [120] clear\nLine: glClearColor(mR,mG,mB,1)\nError: "
              "'GL_INVALID_OPERATION'");
    EXPECT_EQ(check("clear", 121, "glClear(GL_COLOR_BUFFER_BIT)"), "") << "the flag was read";

    glEnable(0x7FFF);
    EXPECT_EQ(check("fx", 9, "glEnable(cap)"),
              "[Tolvenhark] GL-error at [9] fx\nLine: glEnable(cap)\nError: 'GL_INVALID_ENUM'");
}

} // namespace
