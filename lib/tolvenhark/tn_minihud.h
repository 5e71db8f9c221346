#ifndef TN_MINIHUD_H
#define TN_MINIHUD_H

#include "tn_hudbase.h"

namespace Tolvenhark {

// The small overlay with the demo time and the frame rate: a 64 x 32 canvas
// repainted at every time-update event it is handed, and at no other.
class MiniHUD : public HUDBase {
public:
    explicit MiniHUD(AM::ArchiveManager& archives);
    ~MiniHUD() override;

    void processEvents(Events& events) override;
    // Repaints the whole canvas; leaves mDirty to processEvents.
    void redraw() override;

    float mTime;      // demo time of the last time-update event
    float mStartTime; // the runner's start position, not shown
    float mFps;
};

} // namespace Tolvenhark

#endif
