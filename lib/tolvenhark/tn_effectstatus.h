#ifndef TN_EFFECTSTATUS_H
#define TN_EFFECTSTATUS_H

namespace Tolvenhark {

// What the editing HUD remembers of one top-level effect besides the timeline itself.
struct EffectStatus {
    bool expanded = false; // its trigger and spline rows are shown
};

} // namespace Tolvenhark

#endif
