/*
 * Checks the GL error macro without a window, by putting a queue of made-up codes in place of
 * glGetError, and then checks the exception class that carries its message. A test queues codes,
 * check() runs the macro and turns a throw into text, and the queue and read counter show what the
 * macro consumed. Both are globals shared by the tests, so the fixture resets them before each
 * one. The exception tests use no fixture and look at formatting, the fixed buffer and its limits.
 */
#include "tn_glinclude.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Stands in for OpenGL's error flag: codes are handed out in the order queued.
std::deque<GLenum> gPending;
// Lets a test prove how many times the macro asked for an error, which the message alone cannot
// show.
int gReads = 0;

// Like the real flag, a code is gone once it is read. The counter goes up before the empty test,
// so quiet reads count too.
GLenum fakeGetError() {
    ++gReads;
    if (gPending.empty())
        return GL_NO_ERROR;
    const GLenum code = gPending.front();
    gPending.pop_front();
    return code;
}

class GlCheck : public ::testing::Test {
protected:
    void SetUp() override {
        gPending.clear();
        gReads = 0;
        // The setter hands back the function it replaces. TearDown needs that value, or later
        // tests in this process would go on reading the fake queue.
        mPrevious = Tolvenhark::setGlGetErrorFunction(&fakeGetError);
    }
    void TearDown() override { Tolvenhark::setGlGetErrorFunction(mPrevious); }

    // The message of the check's exception, or "" when it does not throw.
    static std::string check(const char* file, int line, const char* text) {
        try {
            GL_REPORT_ERROR(file, line, text);
        } catch (const std::exception& e) {
            // Catching the base class keeps the message whatever the derived type is; the type
            // itself has its own test, ThrowsTheRunnersErrorType.
            return e.what();
        }
        return "";
    }

private:
    Tolvenhark::GlGetErrorFunction mPrevious = nullptr;
};

struct ErrorCase {
    GLenum code;
    const char* name;
};

const ErrorCase kReported[] = {
    {0x0500, "GL_INVALID_ENUM"},    {0x0501, "GL_INVALID_VALUE"},   {0x0502, "GL_INVALID_OPERATION"},
    {0x0503, "GL_STACK_OVERFLOW"},  {0x0504, "GL_STACK_UNDERFLOW"}, {0x0505, "GL_OUT_OF_MEMORY"},
    {0x8031, "GL_TABLE_TOO_LARGE"},
};

TEST_F(GlCheck, EveryKnownCodeIsReportedWithItsName) {
    for (const ErrorCase& c : kReported) {
        // The check takes this code off again, so every round starts with an empty queue.
        gPending.push_back(c.code);
        EXPECT_EQ(
            check("pk_light", 77, "glEnable(GL_LIGHTING)"),
            std::string("[Tolvenhark] GL-error at [77] pk_light\nLine: glEnable(GL_LIGHTING)\nError: '") +
                c.name + "'")
            << c.name;
        EXPECT_STREQ(Tolvenhark::glErrorName(c.code), c.name);
    }
}

TEST_F(GlCheck, InvalidOperationAfterClearColor) {
    gPending.push_back(0x0502);
    EXPECT_EQ(check("clear", 120, "glClearColor(mR,mG,mB,1)"),
              "[Tolvenhark] GL-error at [120] clear\nLine: glClearColor(mR,mG,mB,1)\nError: "
              "'GL_INVALID_OPERATION'");
}

TEST_F(GlCheck, NoErrorIsQuietHoweverOftenChecked) {
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(check("clear", i, "glClear(0)"), "");
    // One read per check: the macro does not loop until the flag is clear.
    EXPECT_EQ(gReads, 1000);
    EXPECT_EQ(Tolvenhark::glErrorName(GL_NO_ERROR), nullptr);
}

TEST_F(GlCheck, UnknownCodeIsDroppedWithoutReport) {
    // 0x0506 and 0x8030 sit right beside the known codes 0x0505 and 0x8031, so a lookup that
    // accepted a range too wide by one would be caught.
    const GLenum unknown[] = {0x0506, 0x0001, 0x8030, 0xFFFFFFFFu};
    for (GLenum code : unknown) {
        gPending.push_back(code);
        EXPECT_EQ(check("clear", 1, "glFlush()"), "") << code;
        EXPECT_TRUE(gPending.empty()) << "the code was taken off the flag";
        EXPECT_EQ(check("clear", 2, "glFlush()"), "") << "a second check finds nothing";
        EXPECT_EQ(Tolvenhark::glErrorName(code), nullptr);
    }
}

// One code per check: the second pending error waits for the next check,
// which names its own call.
TEST_F(GlCheck, TwoPendingErrorsComeOutOneAtATime) {
    gPending.push_back(0x0500);
    gPending.push_back(0x0505);
    EXPECT_EQ(check("a", 1, "first()"),
              "[Tolvenhark] GL-error at [1] a\nLine: first()\nError: 'GL_INVALID_ENUM'");
    EXPECT_EQ(check("b", 2, "second()"),
              "[Tolvenhark] GL-error at [2] b\nLine: second()\nError: 'GL_OUT_OF_MEMORY'");
    EXPECT_EQ(check("c", 3, "third()"), "");
    EXPECT_EQ(gReads, 3);
}

TEST_F(GlCheck, ThrowsTheRunnersErrorType) {
    gPending.push_back(0x0501);
    EXPECT_THROW(GL_REPORT_ERROR("x", 1, "y"), Tolvenhark::Exception);
}

TEST(TolvenharkException, FormatsLikePrintf) {
    const Tolvenhark::Exception e("[Tolvenhark] Could not find music in '%s' (%d)", "song.ogg", 7);
    EXPECT_STREQ(e.what(), "[Tolvenhark] Could not find music in 'song.ogg' (7)");
    // This compares addresses, not text: what() returns the exception's own buffer, so the pointer
    // is valid only as long as the exception lives.
    EXPECT_EQ(e.what(), e.message);
    const std::exception& base = e;
    EXPECT_STREQ(base.what(), e.message);
}

// A text longer than the buffer is cut to 2047 characters and its NUL, and
// nothing past the buffer is touched.
TEST(TolvenharkException, OverlongMessageIsCutNotOverrun) {
    const std::string longText(5000, 'q');
    const size_t guard = 256;
    // The exception is built at the front of this block, and the 256 bytes behind it keep the
    // pattern 0x5A unless the formatting writes too far.
    alignas(Tolvenhark::Exception) unsigned char storage[sizeof(Tolvenhark::Exception) + guard];
    std::memset(storage, 0x5A, sizeof(storage));
    Tolvenhark::Exception* e = new (storage) Tolvenhark::Exception("start %s end", longText.c_str());
    // "start " takes 6 characters and 2041 of the q's fill the rest, so " end" is lost.
    EXPECT_EQ(std::strlen(e->what()), 2047u);
    EXPECT_EQ(std::string(e->what(), 6), "start ");
    EXPECT_EQ(sizeof(e->message), 2048u);
    for (size_t i = sizeof(Tolvenhark::Exception); i < sizeof(storage); ++i)
        ASSERT_EQ(storage[i], 0x5A) << "byte " << i << " past the exception was written";
    // An object made by placement new is not destroyed on its own, so the destructor is called by
    // hand.
    e->~Exception();

    // Exactly full: 2047 characters fit whole.
    const std::string fits(2047, 'f');
    EXPECT_EQ(std::string(Tolvenhark::Exception("%s", fits.c_str()).what()), fits);
}

TEST(TolvenharkException, OutsideTextIsNeverTheFormat) {
    // The percent signs arrive as an argument and must come out unchanged. Read as a format, %s
    // and %n would fetch arguments that were not passed.
    const Tolvenhark::Exception e("[Tolvenhark] Could not load '%s'", "100%s%n%d.xml");
    EXPECT_STREQ(e.what(), "[Tolvenhark] Could not load '100%s%n%d.xml'");
}

} // namespace
