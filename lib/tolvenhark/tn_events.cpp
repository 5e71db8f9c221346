/*
 * Builds the typed entries of the input list and copies them into its fixed array until that is
 * full.
 */
#include "tn_events.h"

namespace Tolvenhark {

bool Events::append(const Entry& entry) {
    if (isFull())
        return false;
    entries[count++] = entry;
    return true;
}

// Times and rate keep their zero defaults here, just as the key fields do in quitEntry() and
// timeEntry().
Events::Entry Events::keyEntry(bool down, int sym, std::uint8_t scancode, bool ctrl, bool alt, bool shift) {
    Entry entry;
    entry.type = down ? KEY_DOWN : KEY_UP;
    entry.sym = sym;
    entry.scancode = scancode;
    entry.ctrl = ctrl;
    entry.alt = alt;
    entry.shift = shift;
    return entry;
}

Events::Entry Events::quitEntry() {
    Entry entry;
    entry.type = QUIT;
    return entry;
}

Events::Entry Events::timeEntry(float time, float startTime, float fps) {
    Entry entry;
    entry.type = TIME_UPDATE;
    entry.time = time;
    entry.startTime = startTime;
    entry.fps = fps;
    return entry;
}

} // namespace Tolvenhark
