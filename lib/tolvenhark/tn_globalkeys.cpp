/*
 * Turns one input entry into a change of the caller's State and one Command. An entry passes
 * route() first; apply() looks at the key symbol without testing the entry type, so it expects
 * entries routed as GLOBAL_KEY. Plain toggles happen in State, while work for the platform comes
 * back as the command.
 */
#include "tn_globalkeys.h"

namespace Tolvenhark {
namespace GlobalKeys {

namespace {

Command command(Command::Kind kind, float time = 0.0f) {
    Command result;
    result.kind = kind;
    result.time = time;
    return result;
}

// Ctrl stores the current time as the new start and does not seek. Alt resets the start to 0 and
// seeks there, and the plain key seeks to the stored start. Ctrl wins when both are held.
Command startKey(const Events::Entry& key, State& state) {
    if (key.ctrl) {
        state.startTime = state.currentTime;
        return command(Command::NONE);
    }
    if (key.alt)
        state.startTime = 0.0f;
    return command(Command::SEEK, state.startTime);
}

} // namespace

Route route(const Events::Entry& entry, bool hudVisible, bool hudEditing) {
    const bool quit =
        entry.type == Events::QUIT || (entry.type == Events::KEY_DOWN && entry.sym == KEY_ESCAPE);
    // Decided before hudEditing is looked at.
    if (quit)
        return hudVisible ? IGNORED : QUIT;
    if (hudEditing || entry.type != Events::KEY_DOWN)
        return IGNORED;
    return GLOBAL_KEY;
}

float pageTarget(float currentTime, float timePerPixel, bool up, bool ctrl, bool shift) {
    // At 0.1 s per pixel this is 0.5 s, 1 s with one modifier and 1.5 s with both.
    const float step = 5.0f * timePerPixel * (1.0f + (ctrl ? 1.0f : 0.0f) + (shift ? 1.0f : 0.0f));
    if (up)
        return currentTime + step;
    const float target = currentTime - step;
    return target < 0.0f ? 0.0f : target;
}

Command apply(const Events::Entry& key, State& state) {
    switch (key.sym) {
    case KEY_RETURN:
        if (key.ctrl || key.alt)
            state.fullscreen = !state.fullscreen;
        return command(Command::NONE);
    case KEY_P:
        return startKey(key, state);
    case KEY_S:
        if (key.ctrl)
            return command(Command::SAVE_SCRIPT);
        return command(state.videoDump ? Command::NONE : Command::SCREENSHOT);
    case KEY_M:
        state.mute = !state.mute;
        return command(Command::APPLY_MUTE);
    case KEY_PAGEUP:
    case KEY_PAGEDOWN:
        return command(Command::SEEK, pageTarget(state.currentTime, state.timePerPixel, key.sym == KEY_PAGEUP,
                                                 key.ctrl, key.shift));
    case KEY_SPACE:
        return command(Command::PAUSE_OR_RESUME);
    case KEY_TAB:
        state.hudVisible = !state.hudVisible;
        return command(Command::NONE);
    case KEY_F:
        state.miniHudVisible = !state.miniHudVisible;
        return command(Command::NONE);
    default:
        return command(Command::NONE);
    }
}

} // namespace GlobalKeys
} // namespace Tolvenhark
