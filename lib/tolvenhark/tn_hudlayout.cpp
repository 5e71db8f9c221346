#include "tn_hudlayout.h"

#include "tn_hudbase.h"

#include <algorithm>
#include <cmath>

namespace Tolvenhark {

int HUDLayout::axisOffset(float time, float viewStart, float timeSpan) {
    return static_cast<int>(truncate((time - viewStart) * kAxisWidth / timeSpan));
}

HUDLayout::Bar HUDLayout::timeBar(float start, float end, float viewStart, float timeSpan) {
    Bar bar = {false, 0, 0, 0};
    float s = start - viewStart;
    float t = end - viewStart;
    if (!(s < timeSpan && t > 0.0f))
        return bar;
    t = std::min(t, timeSpan);
    s = std::max(s, 0.0f);
    const float sp = s * kAxisWidth / timeSpan;
    const float tp = t * kAxisWidth / timeSpan;
    bar.visible = true;
    bar.x0 = static_cast<int>(truncate(sp));
    bar.x1 = static_cast<int>(truncate(tp));
    bar.width = static_cast<int>(truncate(tp - sp));
    return bar;
}

namespace {

// The largest k in [low, high] for which holds(k), given holds(low) and that holds
// is true up to some k and false after it.
int lastWhere(int low, int high, const std::function<bool(int)>& holds) {
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (holds(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

void HUDLayout::visibleTicks(float anchor, float delay, int repeat, float viewStart, float timeSpan,
                             const std::function<void(int, int)>& tick) {
    auto offset = [&](int k) { return anchor + k * delay - viewStart; };
    auto columnOf = [&](float p) { return axisOffset(p, 0.0f, timeSpan); };
    if (repeat <= 0 || std::isnan(offset(0)) || std::isnan(delay))
        return; // no offset that is not a number is ever shown
    const int last = repeat - 1;
    int k = 0;
    // The offsets run one way only, so a repetition past the far end of the axis
    // ends the ticks, and one before the near end can be skipped with its fellows.
    const bool rising = delay >= 0.0f;
    while (k <= last) {
        const float p = offset(k);
        if (rising ? p >= timeSpan : p <= 0.0f)
            return;
        if (rising ? p <= 0.0f : p >= timeSpan) {
            k = lastWhere(k, last,
                          [&](int j) { return rising ? offset(j) <= 0.0f : offset(j) >= timeSpan; }) +
                1;
            continue;
        }
        const int column = columnOf(p);
        const int end = lastWhere(k, last, [&](int j) {
            const float q = offset(j);
            return rising ? (q < timeSpan && columnOf(q) <= column) : (q > 0.0f && columnOf(q) >= column);
        });
        tick(end, column);
        k = end + 1;
    }
}

float HUDLayout::viewStartFor(float time, float timeSpan) {
    const float start = time - timeSpan / 2.0f;
    return start < 0.0f ? 0.0f : start;
}

int HUDLayout::splineRise(float value, float scale) {
    float rise = value * kSplineAmplitude / scale;
    if (std::isnan(rise))
        return 0;
    // One row of room on either side, so that a key's cross stays in the row too.
    const float highest = static_cast<float>(kSplineZeroRow - 1);
    const float lowest = static_cast<float>(kSplineZeroRow - kSplineRowHeight + 2);
    rise = std::min(std::max(rise, lowest), highest);
    return static_cast<int>(rise);
}

int HUDLayout::scrollFor(int scrollY, int top, int bottom) {
    if (bottom - kBandHeight > scrollY)
        scrollY = bottom - kBandHeight;
    else if (top < scrollY)
        scrollY = top;
    return scrollY < 0 ? 0 : scrollY;
}

long long HUDLayout::truncate(float value) {
    if (std::isnan(value))
        return 0;
    const float limit = 9.0e18f;
    if (value >= limit)
        return static_cast<long long>(limit);
    if (value <= -limit)
        return -static_cast<long long>(limit);
    return static_cast<long long>(value);
}

std::string HUDLayout::clockText(float time) {
    const int minutes = static_cast<int>(truncate(time / 60.0f) % 60);
    const int seconds = static_cast<int>(truncate(time) % 60);
    const int millis = static_cast<int>(truncate(time * 1000.0f) % 1000);
    return HUDBase::format("time : %02d:%02d.%03d", minutes, seconds, millis);
}

std::string HUDLayout::miniClockText(float time) {
    const int minutes = static_cast<int>(truncate(time / 60.0f) % 60);
    const int seconds = static_cast<int>(truncate(time) % 60);
    const int hundredths = static_cast<int>(truncate(time * 1000.0f) % 1000) / 10;
    return HUDBase::format("%02d:%02d.%02d", minutes, seconds, hundredths);
}

} // namespace Tolvenhark
