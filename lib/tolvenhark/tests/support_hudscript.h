#ifndef SUPPORT_HUDSCRIPT_H
#define SUPPORT_HUDSCRIPT_H

// For the editing HUD's tests: a callback that ignores the timeline, and event
// lists to drive the HUD. Their timelines are built with Script's own builders.
#include "script.h"
#include "tn_events.h"
#include "tn_hud.h"

namespace hudtest {

class NullCallback : public Script::Callback {
public:
    void update(float, float, float) override {}
};

inline void sendTime(Tolvenhark::HUD& hud, float time, float startTime = 0.0f, float fps = 0.0f) {
    Tolvenhark::Events events;
    events.append(Tolvenhark::Events::timeEntry(time, startTime, fps));
    hud.processEvents(events);
}

inline void press(Tolvenhark::HUD& hud, int sym, bool ctrl = false) {
    Tolvenhark::Events events;
    events.append(Tolvenhark::Events::keyEntry(true, sym, 0, ctrl, false, false));
    events.append(Tolvenhark::Events::keyEntry(false, sym, 0, ctrl, false, false));
    hud.processEvents(events);
}

} // namespace hudtest

#endif
