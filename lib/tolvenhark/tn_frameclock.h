#ifndef TN_FRAMECLOCK_H
#define TN_FRAMECLOCK_H

#include <cstdint>
#include <string>

namespace Tolvenhark {

// The runner's time arithmetic, apart from SDL: the tick clock, the fixed step of
// a video dump, the smoothed frame time, the rate shown by the HUDs and the
// counts of the loading screen.
namespace FrameClock {

// Seconds since startTicks; the tick counter may have wrapped in between.
float musicTime(std::uint32_t ticks, int startTicks);

// The tick count at which the music time was 0, for a stream standing at positionMs.
int startTicksFor(std::uint32_t ticks, int positionMs);

// A dump advances by one frame's length (base / rate seconds) split over the
// skipped frames, from its own previous value, never from the clock. The rate
// must be above 0 and frameSkip at least 1.
float dumpTime(float previous, int frameRate, int frameRateBase, int frameSkip);
// True when that step still moves a clock standing at time (and so every clock
// nearer to 0): a step below half the float spacing there would hold it for ever.
bool dumpStepAdvances(float time, int frameRate, int frameRateBase, int frameSkip);

// The exponential average of the frame time. The weights are kept as they have
// always been, so the shown rate settles the same way.
float smoothFrameTime(float average, float dt);

// A time update is due once more than one HUD pixel of time has passed since the last.
bool timeUpdateDue(std::uint32_t ticks, int lastTick, float timePerPixel);

// The last 32 frame rates handed to the HUDs; starts with zeros, so the mean
// reaches the full rate only after 32 of them.
class RateRing {
public:
    static const int kSlots = 32;

    RateRing();
    void add(float rate);
    float mean() const;

private:
    float mSlots[kSlots];
    int mCount; // the next slot is mCount modulo kSlots
};

// The rate a time update shows: none until the demo time has moved more than
// 0.1 s past the last seek or pause.
float shownRate(const RateRing& ring, float demoTime, float heldTime);

// Loading step i of n bound effects, with m top-level effects in the script. A
// single step, or a script without effects, shows a full bar rather than 0 / 0.
float loadingBarFraction(int i, int n);
float loadingProgress(int i, int m);
std::string loadingPercentText(int i, int n);
std::string decimalText(int value);

} // namespace FrameClock

} // namespace Tolvenhark

#endif
