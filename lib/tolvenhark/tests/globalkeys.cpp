/*
 * Tests the runner's global keys as two steps that need neither window nor music. route() looks at
 * an event and two HUD flags and says whether it quits, is a global key or is ignored. apply()
 * takes a key press and a State, changes the State in place and returns a Command for what has to
 * be done outside it, such as a seek or a screenshot. A State lives on between calls, so in tests
 * that press several keys the order of the presses matters.
 */
#include "tn_globalkeys.h"

#include <gtest/gtest.h>

#include <vector>

using Tolvenhark::Events;
namespace GK = Tolvenhark::GlobalKeys;

namespace {

// Builds a key press; releases are written out with keyEntry where a test needs one. The modifiers
// come in the order ctrl, alt, shift.
Events::Entry key(int sym, bool ctrl = false, bool alt = false, bool shift = false) {
    return Events::keyEntry(true, sym, 0, ctrl, alt, shift);
}

// The other fields keep their defaults. The tests rely on the mute, fullscreen and HUD switches
// starting out false.
GK::State playingAt(float time) {
    GK::State state;
    state.currentTime = time;
    state.timePerPixel = 0.1f; // five pixels are half a second
    return state;
}

} // namespace

TEST(GlobalKeysRoute, QuitAndEscapeBelongToTheHudWhileItIsShown) {
    const Events::Entry quit = Events::quitEntry();
    const Events::Entry escape = key(GK::KEY_ESCAPE);
    // The first flag says that the HUD is shown, the second that it is editing a text.
    EXPECT_EQ(GK::route(quit, false, false), GK::QUIT);
    EXPECT_EQ(GK::route(escape, false, false), GK::QUIT);
    EXPECT_EQ(GK::route(quit, true, false), GK::IGNORED);
    EXPECT_EQ(GK::route(escape, true, false), GK::IGNORED);
    EXPECT_EQ(GK::route(escape, true, true), GK::IGNORED);
    // Releasing Escape quits nothing.
    EXPECT_EQ(GK::route(Events::keyEntry(false, GK::KEY_ESCAPE, 0, false, false, false), false, false),
              GK::IGNORED);
}

TEST(GlobalKeysRoute, KeysGoOnlyToTheHudWhileItEditsAText) {
    EXPECT_EQ(GK::route(key(GK::KEY_SPACE), true, false), GK::GLOBAL_KEY);
    EXPECT_EQ(GK::route(key(GK::KEY_SPACE), false, false), GK::GLOBAL_KEY);
    // The HUD being visible does not hold back a global key; only text editing does, and then even
    // Ctrl+S stays with the HUD.
    EXPECT_EQ(GK::route(key(GK::KEY_SPACE), true, true), GK::IGNORED);
    EXPECT_EQ(GK::route(key(GK::KEY_S, true), true, true), GK::IGNORED);
    EXPECT_EQ(GK::route(Events::keyEntry(false, GK::KEY_SPACE, 0, false, false, false), false, false),
              GK::IGNORED);
    // Events other than key presses and quit are not for this router.
    EXPECT_EQ(GK::route(Events::timeEntry(1.0f, 0.0f, 60.0f), false, false), GK::IGNORED);
}

struct PageCase {
    int sym;
    bool ctrl;
    bool shift;
    float from;
    float expected;
};

// At 0.1 s per pixel the steps are 0.5 s plain, 1.0 s with Ctrl or Shift, and 1.5 s with both.
// Page Down with both from 2.0 therefore lands on 0.5, and from 1.0 it stops at 0 instead of
// reaching -0.5.
TEST(GlobalKeys, PageKeysSeekByFiveTenOrFifteenPixels) {
    const PageCase cases[] = {
        {GK::KEY_PAGEUP, false, false, 2.0f, 2.5f},   {GK::KEY_PAGEUP, true, false, 2.0f, 3.0f},
        {GK::KEY_PAGEUP, false, true, 2.0f, 3.0f},    {GK::KEY_PAGEUP, true, true, 2.0f, 3.5f},
        {GK::KEY_PAGEDOWN, false, false, 2.0f, 1.5f}, {GK::KEY_PAGEDOWN, true, true, 2.0f, 0.5f},
        {GK::KEY_PAGEDOWN, false, false, 0.3f, 0.0f}, // clamped: not -0.2
        {GK::KEY_PAGEDOWN, true, true, 1.0f, 0.0f},   {GK::KEY_PAGEUP, true, true, 1000.0f, 1001.5f},
    };
    for (const PageCase& c : cases) {
        GK::State state = playingAt(c.from);
        const GK::Command command = GK::apply(key(c.sym, c.ctrl, false, c.shift), state);
        EXPECT_EQ(command.kind, GK::Command::SEEK) << c.sym << " from " << c.from;
        // 0.1 has no exact float value, hence the small margin. Near 1000 neighbouring floats are
        // about 0.00006 apart, so the last case has to hit 1001.5 exactly.
        EXPECT_NEAR(command.time, c.expected, 1e-5f)
            << c.sym << " ctrl " << c.ctrl << " shift " << c.shift << " from " << c.from;
    }
}

TEST(GlobalKeys, StartPositionKeys) {
    // Ctrl+P while paused at 12 s marks 12 without moving.
    GK::State state = playingAt(12.0f);
    GK::Command command = GK::apply(key(GK::KEY_P, true), state);
    // NONE does not mean that nothing happened: the mark has moved in the State, and the caller
    // has nothing left to do.
    EXPECT_EQ(command.kind, GK::Command::NONE);
    EXPECT_FLOAT_EQ(state.startTime, 12.0f);

    // P alone returns there from anywhere.
    state.currentTime = 40.0f;
    command = GK::apply(key(GK::KEY_P), state);
    EXPECT_EQ(command.kind, GK::Command::SEEK);
    EXPECT_FLOAT_EQ(command.time, 12.0f);
    EXPECT_FLOAT_EQ(state.startTime, 12.0f);

    // Alt+P forgets the mark and jumps to 0; Ctrl wins over Alt.
    command = GK::apply(key(GK::KEY_P, false, true), state);
    EXPECT_EQ(command.kind, GK::Command::SEEK);
    EXPECT_FLOAT_EQ(command.time, 0.0f);
    EXPECT_FLOAT_EQ(state.startTime, 0.0f);

    // The mark is 0 at this point and the time is 7, so the result tells the two apart: Ctrl sets
    // the mark to 7, while Alt would have left it at 0 and asked for a seek.
    state.currentTime = 7.0f;
    command = GK::apply(key(GK::KEY_P, true, true), state);
    EXPECT_EQ(command.kind, GK::Command::NONE);
    EXPECT_FLOAT_EQ(state.startTime, 7.0f);
}

TEST(GlobalKeys, ScreenshotOnlyWithoutADumpAndCtrlSSavesTheScript) {
    GK::State state = playingAt(1.0f);
    EXPECT_EQ(GK::apply(key(GK::KEY_S), state).kind, GK::Command::SCREENSHOT);
    EXPECT_EQ(GK::apply(key(GK::KEY_S, false, false, true), state).kind, GK::Command::SCREENSHOT);
    EXPECT_EQ(GK::apply(key(GK::KEY_S, true), state).kind, GK::Command::SAVE_SCRIPT);
    // A running dump blocks the plain S only; saving the script stays possible.
    state.videoDump = true;
    EXPECT_EQ(GK::apply(key(GK::KEY_S), state).kind, GK::Command::NONE);
    EXPECT_EQ(GK::apply(key(GK::KEY_S, true), state).kind, GK::Command::SAVE_SCRIPT);
}

TEST(GlobalKeys, TogglesWithAnyModifiers) {
    GK::State state = playingAt(1.0f);
    EXPECT_EQ(GK::apply(key(GK::KEY_M), state).kind, GK::Command::APPLY_MUTE);
    EXPECT_TRUE(state.mute);
    // The second press undoes the first although all three modifiers are held, so mute ignores
    // them.
    EXPECT_EQ(GK::apply(key(GK::KEY_M, true, true, true), state).kind, GK::Command::APPLY_MUTE);
    EXPECT_FALSE(state.mute);

    GK::apply(key(GK::KEY_TAB), state);
    EXPECT_TRUE(state.hudVisible);
    GK::apply(key(GK::KEY_F, false, false, true), state);
    EXPECT_TRUE(state.miniHudVisible);
    // The two HUD switches are independent: showing the small one leaves the large one on.
    EXPECT_TRUE(state.hudVisible);

    EXPECT_EQ(GK::apply(key(GK::KEY_SPACE, true), state).kind, GK::Command::PAUSE_OR_RESUME);
}

TEST(GlobalKeys, FullscreenWantsCtrlOrAltAndTwoPressesCancel) {
    GK::State state = playingAt(1.0f);
    // Return alone and Shift+Return are not enough, so the wish is still false after both.
    GK::apply(key(GK::KEY_RETURN), state);
    GK::apply(key(GK::KEY_RETURN, false, false, true), state);
    EXPECT_FALSE(state.fullscreen);
    GK::apply(key(GK::KEY_RETURN, false, true), state);
    EXPECT_TRUE(state.fullscreen);
    // Two Ctrl+Return in one frame: the wish ends where it started, so the end of
    // the frame finds nothing to switch.
    const bool before = state.fullscreen;
    // The wish goes from true to false and back to true.
    GK::apply(key(GK::KEY_RETURN, true), state);
    GK::apply(key(GK::KEY_RETURN, true), state);
    EXPECT_EQ(state.fullscreen, before);
}

TEST(GlobalKeys, OtherKeysChangeNothing) {
    const int syms[] = {'a', 'q', '1', GK::KEY_ESCAPE, 282 /* F1 */, 273 /* up */};
    for (int sym : syms) {
        GK::State state = playingAt(3.0f);
        // The mark at 2 differs from the current time of 3, so a key that wrongly set it would
        // show. Escape is in the list because route() deals with it, not apply().
        state.startTime = 2.0f;
        const GK::Command command = GK::apply(key(sym, true, true, true), state);
        EXPECT_EQ(command.kind, GK::Command::NONE) << sym;
        EXPECT_FLOAT_EQ(state.startTime, 2.0f);
        EXPECT_FALSE(state.mute || state.fullscreen || state.hudVisible || state.miniHudVisible) << sym;
    }
}
