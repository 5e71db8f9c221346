#include "tn_minihud.h"

#include "tn_hudkeys.h"
#include "tn_hudlayout.h"

namespace Tolvenhark {

MiniHUD::MiniHUD(AM::ArchiveManager& archives)
    : HUDBase(archives), mTime(0.0f), mStartTime(0.0f), mFps(0.0f) {
    resize(64, 32);
}

MiniHUD::~MiniHUD() {}

void MiniHUD::processEvents(Events& events) {
    for (int i = 0; i < events.count; ++i) {
        const Events::Entry& entry = events.entries[i];
        if (entry.type != HUDKeys::kTimeEvent)
            continue;
        mTime = entry.time;
        mStartTime = entry.startTime;
        mFps = entry.fps;
        redraw();
        mDirty = true;
    }
}

void MiniHUD::redraw() {
    drawBox(0, 0, 64, 32, 0xAA000000, false);
    // Rows 1 to 30 from column 1: a black border stays on the left, top and
    // bottom, none on the right.
    for (int row = 1; row <= 30; ++row)
        drawBox(1, row, 63, 1, 0xAA660000, false);
    drawText(HUDLayout::miniClockText(mTime), 3, 2, 0xFFFFFFFF, 64, false);
    drawText(format("fps:%.0f", mFps), 3, 16, 0xFFFFFFFF, 64, false);
}

} // namespace Tolvenhark
