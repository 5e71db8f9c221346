/*
 * Does the runner's time sums on plain values passed in, so nothing here reads a clock. The ring
 * of frame rates is the one piece of state; shownRate() averages it only once the demo time has
 * moved on.
 */
#include "tn_frameclock.h"

#include <cmath>
#include <cstdio>

namespace Tolvenhark {
namespace FrameClock {

float musicTime(std::uint32_t ticks, int startTicks) {
    // The unsigned subtraction survives a wrap of the counter: ticks 5 with startTicks -5 gives 10
    // ms, so 0.01 s. Read as signed, a start still ahead gives a negative time.
    const std::int32_t elapsed = static_cast<std::int32_t>(ticks - static_cast<std::uint32_t>(startTicks));
    return static_cast<float>(elapsed) / 1000.0f;
}

int startTicksFor(std::uint32_t ticks, int positionMs) {
    return static_cast<int>(ticks - static_cast<std::uint32_t>(positionMs));
}

float dumpTime(float previous, int frameRate, int frameRateBase, int frameSkip) {
    // Rate 25, base 1 and skip 2 give a step of 0.02 s.
    const double step = static_cast<double>(frameRateBase) / static_cast<double>(frameRate) / frameSkip;
    return static_cast<float>(static_cast<double>(previous) + step);
}

bool dumpStepAdvances(float time, int frameRate, int frameRateBase, int frameSkip) {
    const float from = std::fabs(time);
    return dumpTime(from, frameRate, frameRateBase, frameSkip) > from;
}

float smoothFrameTime(float average, float dt) {
    const float keep = 0.99f;
    const float take = 0.0099999905f;
    return keep * average + take * dt;
}

bool timeUpdateDue(std::uint32_t ticks, int lastTick, float timePerPixel) {
    return static_cast<float>(ticks) > static_cast<float>(lastTick) + 1000.0f * timePerPixel;
}

RateRing::RateRing() : mCount(0) {
    for (float& slot : mSlots)
        slot = 0.0f;
}

void RateRing::add(float rate) {
    // The counter runs from 0 to 63 and then falls back to 32, so slot 31 is followed by slot 0.
    mSlots[mCount % kSlots] = rate;
    // Wrapping keeps the slot index in step and the counter defined.
    mCount = mCount == 2 * kSlots - 1 ? kSlots : mCount + 1;
}

float RateRing::mean() const {
    float sum = 0.0f;
    for (float slot : mSlots)
        sum += slot;
    // The factor is 1/32 and must change together with kSlots.
    return sum * 0.03125f;
}

float shownRate(const RateRing& ring, float demoTime, float heldTime) {
    return demoTime - heldTime > 0.1f ? ring.mean() : 0.0f;
}

float loadingBarFraction(int i, int n) {
    if (n <= 1)
        return 1.0f;
    // With n = 5 the bar is full at i = 4, while loadingProgress() divides by the whole count.
    return static_cast<float>(i) / static_cast<float>(n - 1);
}

float loadingProgress(int i, int m) {
    if (m <= 0)
        return 1.0f;
    return static_cast<float>(i) / static_cast<float>(m);
}

std::string loadingPercentText(int i, int n) {
    const float percent = n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%f", percent);
    return text;
}

std::string decimalText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace FrameClock
} // namespace Tolvenhark
