#ifndef TN_HUDLAYOUT_H
#define TN_HUDLAYOUT_H

#include <string>

namespace Tolvenhark {

// The arithmetic of the two overlays, apart from any canvas: where a time lies on
// the editing HUD's axis, which columns an effect's bar covers, how far the list
// scrolls, where a spline value lands in its row, and the clock texts.
class HUDLayout {
public:
    static const int kAxisLeft = 110;   // canvas column of the axis' time 0
    static const int kAxisWidth = 398;  // columns of the time axis
    static const int kClipTop = 30;     // first canvas row of the list
    static const int kClipBottom = 486; // canvas row one past the list
    static const int kBandHeight = kClipBottom - kClipTop;
    static const int kEffectRowHeight = 12;
    static const int kTriggerRowHeight = 12;
    static const int kSplineRowHeight = 48;
    static const int kSplineZeroRow = 23; // the zero line, counted from a spline row's top
    static const int kSplineAmplitude = 22;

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

    // Truncation toward zero that stays defined for any float.
    static long long truncate(float value);
    // "time : mm:ss.mmm" of the editing HUD.
    static std::string clockText(float time);
    // "mm:ss.hh" of the mini HUD: hundredths truncated, minutes wrapping at 60.
    static std::string miniClockText(float time);
};

} // namespace Tolvenhark

#endif
