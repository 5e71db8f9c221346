// Input polling on SDL's dummy video driver: events are pushed into SDL's own
// queue and read back through the software device, as the frame loop does.
#include "tn_device_sdl2d.h"
#include "tn_events.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

namespace {

// Gives each test an open software device, an empty SDL queue and a list of its own, so the counts
// below depend on nothing but what the test pushes.
class DeviceEvents : public ::testing::Test {
protected:
    void SetUp() override {
        device.open("events", 64, 48, false);
        // Opening the window can queue events of its own; they are dropped here, after open, so
        // that they don't add to a test's counts.
        drainQueue();
    }

    static void drainQueue() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    // mod is an int because joining SDLMod flags with | yields one. The assertion leaves this
    // helper alone, so a failed push marks the test failed without stopping it.
    static void pushKey(bool down, SDLKey sym, int mod, Uint8 scancode = 0) {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof(event));
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = static_cast<SDLMod>(mod);
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // Everything but the type stays zero, which is enough for a quit and for events the device is
    // expected to ignore.
    static void pushOfType(Uint8 type) {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof(event));
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // Counts without removing: SDL_PEEKEVENT copies the events out and leaves them queued. The
    // answer stops at 64, the size of the array.
    static int queued() {
        SDL_PumpEvents();
        SDL_Event events[64];
        return SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
    }

    Tolvenhark::DeviceSDL2D device;
    Tolvenhark::Events events;
};

TEST_F(DeviceEvents, KeyEntriesCarrySymbolScancodeAndModifiers) {
    // A left Ctrl and a right Shift: a modifier held on either side has to set its flag.
    pushKey(true, SDLK_a, KMOD_LCTRL | KMOD_RSHIFT, 38);
    pushKey(false, SDLK_a, KMOD_RSHIFT, 38);
    pushKey(true, SDLK_RETURN, KMOD_LALT);
    pushKey(true, SDLK_PAGEUP, KMOD_NONE);
    device.updateEvents(events);

    ASSERT_EQ(events.count, 4);
    const Tolvenhark::Events::Entry& press = events.entries[0];
    EXPECT_EQ(press.type, Tolvenhark::Events::KEY_DOWN);
    // The plain number is checked beside the name, so reordering the enumeration would fail here.
    EXPECT_EQ(press.type, 8);
    EXPECT_EQ(press.sym, 'a');
    EXPECT_EQ(press.scancode, 38);
    EXPECT_TRUE(press.ctrl);
    EXPECT_TRUE(press.shift);
    EXPECT_FALSE(press.alt);

    // The release reports the modifiers as they are at release.
    const Tolvenhark::Events::Entry& release = events.entries[1];
    EXPECT_EQ(release.type, 9);
    EXPECT_EQ(release.sym, 'a');
    EXPECT_FALSE(release.ctrl);
    EXPECT_TRUE(release.shift);
    EXPECT_FALSE(release.alt);

    EXPECT_EQ(events.entries[2].sym, 13);
    EXPECT_TRUE(events.entries[2].alt);
    EXPECT_FALSE(events.entries[2].ctrl);
    // Page Up is 280, so a symbol must not be cut to a byte: that would leave 24.
    EXPECT_EQ(events.entries[3].sym, 280);
    EXPECT_FALSE(events.entries[3].ctrl || events.entries[3].alt || events.entries[3].shift);
}

TEST_F(DeviceEvents, QuitEndsThePollAndLaterEventsWaitForTheNext) {
    pushKey(true, SDLK_SPACE, KMOD_NONE);
    // The quit sits between two presses. The first poll takes Space and the quit and stops; Tab
    // stays in SDL's queue for the second.
    pushOfType(SDL_QUIT);
    pushKey(true, SDLK_TAB, KMOD_NONE);
    device.updateEvents(events);
    ASSERT_EQ(events.count, 2);
    EXPECT_EQ(events.entries[0].sym, 32);
    EXPECT_EQ(events.entries[1].type, Tolvenhark::Events::QUIT);
    EXPECT_EQ(events.entries[1].type, 12);

    // A poll appends, so the list has to be emptied first for Tab to land at index 0.
    events.clear();
    device.updateEvents(events);
    ASSERT_EQ(events.count, 1);
    EXPECT_EQ(events.entries[0].sym, 9);
}

TEST_F(DeviceEvents, FifteenEventsInOnePollNeverOverrunTheList) {
    for (int i = 0; i < 15; ++i)
        pushKey(true, static_cast<SDLKey>(SDLK_a + i), KMOD_NONE);
    // The presses run from a to o. This poll takes a to j, which fills the room for input, and
    // leaves k to o queued.
    device.updateEvents(events);
    ASSERT_EQ(events.count, Tolvenhark::Events::kInputRoom);
    for (int i = 0; i < events.count; ++i)
        EXPECT_EQ(events.entries[i].sym, 'a' + i);
    // The runner's time update still fits behind a full poll.
    EXPECT_TRUE(events.append(Tolvenhark::Events::timeEntry(1.0f, 0.0f, 60.0f)));
    // That one entry used the last place, so kRoom is kInputRoom + 1. A further append returns
    // false and leaves the count as it was.
    EXPECT_TRUE(events.isFull());
    EXPECT_FALSE(events.append(Tolvenhark::Events::timeEntry(2.0f, 0.0f, 60.0f)));
    EXPECT_EQ(events.count, Tolvenhark::Events::kRoom);

    // Nothing was lost: the rest arrives with the next poll, in order.
    events.clear();
    device.updateEvents(events);
    ASSERT_EQ(events.count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(events.entries[i].sym, 'a' + 10 + i);
}

TEST_F(DeviceEvents, QuitBeyondTheRoomIsNotLost) {
    // Thirteen events in all: ten presses fill the first poll, and the second brings the other two
    // and then the quit at index 2.
    for (int i = 0; i < 12; ++i)
        pushKey(true, SDLK_x, KMOD_NONE);
    pushOfType(SDL_QUIT);
    device.updateEvents(events);
    EXPECT_EQ(events.count, 10);
    events.clear();
    device.updateEvents(events);
    ASSERT_EQ(events.count, 3);
    EXPECT_EQ(events.entries[2].type, Tolvenhark::Events::QUIT);
}

TEST_F(DeviceEvents, AFullListTakesNothingOffTheQueue) {
    // Filled by hand rather than by polling, so the queue holds the quit alone and the count of 1
    // below can mean nothing else.
    for (int i = 0; i < Tolvenhark::Events::kInputRoom; ++i)
        events.append(Tolvenhark::Events::keyEntry(true, 'q', 0, false, false, false));
    pushOfType(SDL_QUIT);
    device.updateEvents(events);
    EXPECT_EQ(events.count, Tolvenhark::Events::kInputRoom);
    EXPECT_EQ(queued(), 1);
}

TEST_F(DeviceEvents, MouseAndWindowEventsAddNothing) {
    const Uint8 kinds[] = {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_ACTIVEEVENT,
                           SDL_VIDEOEXPOSE, SDL_VIDEORESIZE,     SDL_JOYAXISMOTION};
    for (Uint8 kind : kinds)
        pushOfType(kind);
    // A single poll has to get past all seven. Stopping at the first ignored event would leave the
    // others queued and hold back any key behind them.
    device.updateEvents(events);
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(queued(), 0) << "ignored events are taken off the queue";
}

TEST_F(DeviceEvents, PollingAppendsToWhatTheListHolds) {
    // An entry already in the list keeps index 0 and the key follows it: polling doesn't clear, so
    // that is left to the caller.
    events.append(Tolvenhark::Events::timeEntry(3.0f, 1.0f, 0.0f));
    pushKey(true, SDLK_m, KMOD_NONE);
    device.updateEvents(events);
    ASSERT_EQ(events.count, 2);
    EXPECT_EQ(events.entries[0].type, Tolvenhark::Events::TIME_UPDATE);
    EXPECT_FLOAT_EQ(events.entries[0].time, 3.0f);
    EXPECT_EQ(events.entries[1].sym, 'm');
}

TEST(SoftwareDevice, IgnoresFullscreenAndKeepsItsMode) {
    // The mode passed to open is the one reported from then on. Opened with false and then asked
    // for true, the device still answers false, and the same holds the other way round.
    for (bool mode : {false, true}) {
        Tolvenhark::DeviceSDL2D device;
        device.open("software", 32, 24, mode);
        EXPECT_TRUE(device.isOpen());
        device.setFullscreen(!mode);
        EXPECT_EQ(device.isFullscreen(), mode);
        EXPECT_EQ(device.getWidth(), 32);
        EXPECT_EQ(device.getHeight(), 24);
        // The back buffer is looked at between beginFrame and endFrame, the span in which a frame
        // is drawn.
        device.beginFrame();
        const Tolvenhark::DeviceSDL2D::Backbuffer& back = device.getBackbuffer();
        EXPECT_EQ(back.width, 32);
        EXPECT_EQ(back.height, 24);
        EXPECT_NE(back.pixels, nullptr);
        device.endFrame();
        device.close();
        EXPECT_FALSE(device.isOpen());
    }
}

} // namespace
