#ifndef TN_HUDLAYOUT_H
#define TN_HUDLAYOUT_H

#include <functional>
#include <string>

namespace Tolvenhark {

// The arithmetic of the two overlays, apart from any canvas: where a time lies on
// the editing HUD's axis, which columns an effect's bar covers, how far the list
// scrolls, where a spline value lands in its row, and the clock texts.
class HUDLayout {
public:
    static constexpr int kAxisLeft = 110;   // canvas column of the axis' time 0
    static constexpr int kAxisWidth = 398;  // columns of the time axis
    static constexpr int kClipTop = 30;     // first canvas row of the list
    static constexpr int kClipBottom = 486; // canvas row one past the list
    static constexpr int kBandHeight = kClipBottom - kClipTop;
    static constexpr int kEffectRowHeight = 12;
    static constexpr int kTriggerRowHeight = 12;
    static constexpr int kSplineRowHeight = 48;
    static constexpr int kSplineZeroRow = 23; // the zero line, counted from a spline row's top
    static constexpr int kSplineAmplitude = 22;

    // The part of the axis an interval [start, end) covers, in axis columns.
    struct Bar {
        bool visible; // the interval overlaps the axis at all
        int x0;       // first column
        int x1;       // column of the end
        int width;    // trunc(end' - start'), which may differ by one from x1 - x0
    };

    // The axis column (0 at the axis' left end) of a time, truncated toward zero.
    static int axisOffset(float time, float viewStart, float timeSpan);
    static Bar timeBar(float start, float end, float viewStart, float timeSpan);
    // The view keeps the current time in the middle of the axis, except in the
    // first half span, where the axis starts at 0.
    static float viewStartFor(float time, float timeSpan);
    // Rows above the zero line of a spline row for a value, kept inside the row's
    // 48 rows with a row to spare whatever the value (huge, infinite or not a
    // number); values within the drawing scale are not touched.
    static int splineRise(float value, float scale);
    // The scroll offset that brings the list rows top to bottom into the band,
    // moving as little as it can from scrollY.
    static int scrollFor(int scrollY, int top, int bottom);

    // The ticks of a trigger's repetitions k = 0 .. repeat - 1, each at offset
    // p(k) = (anchor + k x delay) - viewStart on the axis and shown when
    // 0 < p(k) < timeSpan. Ticks drawn in order overwrite each other on a shared
    // column, so only the last repetition of each column is handed to tick(k,
    // axis column), in the order they would be drawn: the same picture as drawing
    // every repetition, at a cost bounded by the axis' columns whatever repeat is.
    static void visibleTicks(float anchor, float delay, int repeat, float viewStart, float timeSpan,
                             const std::function<void(int, int)>& tick);

    // Truncation toward zero that stays defined for any float.
    static long long truncate(float value);
    // "time : mm:ss.mmm" of the editing HUD.
    static std::string clockText(float time);
    // "mm:ss.hh" of the mini HUD: hundredths truncated, minutes wrapping at 60.
    static std::string miniClockText(float time);
};

} // namespace Tolvenhark

#endif
