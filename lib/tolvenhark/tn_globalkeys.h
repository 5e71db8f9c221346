#ifndef TN_GLOBALKEYS_H
#define TN_GLOBALKEYS_H

#include "tn_events.h"

namespace Tolvenhark {

// The runner's keyboard, apart from SDL and the sound library: which entries end
// the demo, which go only to the editing HUD, and what each global key changes.
// The runner copies its state in, applies one entry, copies the state back and
// carries out the command with the platform (seek, pause, mute, files).
namespace GlobalKeys {

enum Key {
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_F = 102,
    KEY_M = 109,
    KEY_P = 112,
    KEY_S = 115,
    KEY_PAGEUP = 280,
    KEY_PAGEDOWN = 281,
};

// What the keys read and change. currentTime is the held time while paused, else
// the clock; the runner refreshes it before every entry.
struct State {
    float currentTime = 0.0f;
    float timePerPixel = 0.0f; // the editing HUD's seconds per pixel
    bool videoDump = false;
    float startTime = 0.0f;
    bool mute = false;
    bool fullscreen = false; // wanted; the switch happens at the end of the frame
    bool hudVisible = false;
    bool miniHudVisible = false;
};

// What the runner must still do after an entry changed the state.
struct Command {
    enum Kind {
        NONE,
        SEEK,            // to time
        PAUSE_OR_RESUME, // Space
        APPLY_MUTE,      // hand state.mute to the sound library
        SAVE_SCRIPT,     // Ctrl+S
        SCREENSHOT,      // S without a dump
    };
    Kind kind = NONE;
    float time = 0.0f;
};

enum Route {
    IGNORED,    // goes to no global key (key releases, time updates, keys for the HUD's text)
    QUIT,       // ends the demo after this frame
    GLOBAL_KEY, // a key-down to match against the table
};

// Quit and Escape end the demo only while the editing HUD is hidden; while the HUD
// edits a text every key is its own.
Route route(const Events::Entry& entry, bool hudVisible, bool hudEditing);

// Five HUD pixels of time, one step more with Ctrl and one more with Shift; going
// down stops at 0, going up has no bound.
float pageTarget(float currentTime, float timePerPixel, bool up, bool ctrl, bool shift);

// Matches a key-down entry against the table of global keys in its order.
Command apply(const Events::Entry& key, State& state);

} // namespace GlobalKeys

} // namespace Tolvenhark

#endif
