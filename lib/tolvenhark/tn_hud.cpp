/*
 * Paints the editing panel, a 512 by 512 canvas with a list of effects, triggers and splines
 * against a time axis. The constructor draws the frame and logo once; redraw() repaints only the
 * area inside them. processEvents() applies a whole list of entries and then redraws once. A
 * redraw settles the scroll position first and then walks the rows from top to bottom, each draw
 * method returning the height it used. The selection lives in mCurrentEffect, mCurrentRow and
 * mCurrentKey, which the drawing, the scrolling and the status strip all read.
 */
#include "tn_hud.h"

#include "am.h"
#include "script.h"
#include "tn_assert.h"
#include "tn_hudkeys.h"
#include "tn_hudlayout.h"

#include <algorithm>

namespace Tolvenhark {

namespace {

const char* const kLogoName = "tolvenhark_logo.png";
const unsigned long kWhite = 0xFFFFFFFF;
const unsigned long kBlack = 0xFF000000;
const unsigned long kRed = 0xFFFF0000;
const unsigned long kPanel = 0xCC333344;
const unsigned long kPanelShaded = 0xCC383849;
const unsigned long kSelected = 0xEE004466;
const unsigned long kSelectedEdit = 0xEE000000;
const unsigned long kTriggerLabel = 0xCC003F00;
const unsigned long kSplineLabel = 0xCC550000;
const unsigned long kGreyText = 0xEE999999;

// The trigger value shown in the status strip stops at the strip's right edge.
const int kValueTextLeft = 320;
// 508 is where the status box ends (110 + 398), which leaves 188 pixels for the value.
const int kValueTextWidth = 508 - kValueTextLeft;

// Bars, ticks, curves and the cursor all turn axis offsets into canvas columns here, which keeps
// them aligned.
int column(int axisOffset) {
    return HUDLayout::kAxisLeft + axisOffset;
}

} // namespace

// The canvas needs its size before drawFrameAndLogo() writes pixels into it, so the order of these
// calls matters.
HUD::HUD(AM::ArchiveManager& archives)
    : HUDBase(archives), mScriptEngine(nullptr), mCurrentEffect(0), mCurrentRow(0), mCurrentKey(0),
      mShade(false), mExpandAll(false), mEditMode(false), mCursor(0.0f), mTimeSpan(40.0f), mViewStart(0.0f),
      mTime(0.0f), mStartTime(0.0f), mFps(0.0f), mEditString(nullptr) {
    mEffectStatus.clear();
    resize(512, 512);
    mClipTop = HUDLayout::kClipTop;
    mClipBottom = HUDLayout::kClipBottom;
    drawFrameAndLogo();
}

HUD::~HUD() {}

void HUD::drawFrameAndLogo() {
    // The white shapes come first and the black ones, set two pixels further in, cover all but a
    // thin white rim. Swapping the order would hide the black interior.
    drawBox(10, 0, 492, 500, kWhite, false);
    drawBox(0, 10, 512, 492, kWhite, false);
    drawBox(0, 500, 512, 12, kWhite, false);
    drawCircle(10, 10, 20, kWhite, false);
    drawCircle(502, 10, 20, kWhite, false);
    drawBox(12, 2, 488, 508, kBlack, false);
    drawBox(2, 12, 508, 488, kBlack, false);
    drawCircle(12, 12, 20, kBlack, false);
    drawCircle(500, 12, 20, kBlack, false);

    AM::Image logo = mArchiveManager->loadImage(kLogoName, -1, false);
    const int width = logo->getWidth();
    const int height = logo->getHeight();
    const unsigned char* pixels = logo->getData();
    // Centres the logo: a width of 200 gives left = 156.
    const int left = 256 - width / 2;
    const int top = 2;
    // A picture larger than the space above the list is cut at the canvas edges.
    for (int r = 0; pixels && r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int x = left + c;
            const int y = top + r;
            if (!insideCanvas(x, y))
                continue;
            // Pixels take four bytes and rows follow each other without padding: at width 200, row
            // 2 and column 3 start at byte 1612.
            const unsigned char* p = pixels + (static_cast<long>(r) * width + c) * 4;
            const std::uint32_t bgra =
                static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
            // Alpha is forced to opaque, so transparent parts of the picture show their stored
            // colour and not the frame beneath.
            pixelAt(x, y) = bgra | 0xFF000000u;
        }
    }
    drawBox(0, 28, 512, 1, kWhite, false);
    drawBox(0, 486, 512, 1, kWhite, false);
}

// Starts over with the first effect selected, every row collapsed and the view at 0. A null engine
// is accepted and leaves an empty list. The times and the rate shown stay as they were until the
// next time update.
void HUD::setScriptEngine(Script::ScriptEngine* engine) {
    mCursor = 0.0f;
    mTimeSpan = 40.0f;
    mViewStart = 0.0f;
    mScriptEngine = engine;
    mExpandAll = false;
    mEditMode = false;
    mCurrentEffect = 0;
    mCurrentRow = 0;
    mCurrentKey = 0;
    mScrollY = 0;
    // A second engine must not inherit the rows of the first.
    mEffectStatus.clear();
    if (engine)
        mEffectStatus.resize(engine->effects.size());
    redraw();
}

float HUD::getTimePerPixel() const {
    return mTimeSpan / HUDLayout::kAxisWidth;
}

// Entries are applied in list order, so a key listed after a time update already works on the new
// view. An entry that changes nothing, such as a key release, still causes the redraw; an empty
// list leaves the canvas alone.
void HUD::processEvents(Events& events) {
    for (int i = 0; i < events.count; ++i) {
        const Events::Entry& entry = events.entries[i];
        if (entry.type == HUDKeys::kTimeEvent)
            updateTime(entry.time, entry.startTime, entry.fps);
        else if (entry.type == HUDKeys::kKeyDownEvent)
            handleKey(entry.sym, entry.ctrl);
    }
    if (events.count > 0)
        redraw();
}

void HUD::updateTime(float time, float startTime, float fps) {
    mCursor = time;
    mTime = time;
    mStartTime = startTime;
    mFps = fps;
    mViewStart = HUDLayout::viewStartFor(time, mTimeSpan);
    // From here on mCursor counts from the left edge of the view while mTime stays absolute: time
    // 50 with a view start of 40 gives a cursor of 10.
    mCursor = time - mViewStart;
}

void HUD::redraw() {
    drawBox(2, 30, 508, 456, kPanel, false);
    drawBox(2, 502, 508, 8, kPanel, false);
    drawBox(2, 487, 508, 15, kPanel, false);
    drawBox(2, 487, 110, 23, kBlack, false);
    // Must come before the rows, because it can change mScrollY, on which the drawing limit below
    // depends.
    recalculateVerticalScrolling();
    // drawEffect() flips this for each effect, so resetting it gives the rows the same stripes on
    // every redraw.
    mShade = false;

    if (mScriptEngine) {
        std::vector<Script::Effect*>& effects = mScriptEngine->effects;
        // Effects added since setScriptEngine() get a collapsed entry here, which keeps
        // mEffectStatus[i] in range below.
        if (mEffectStatus.size() < effects.size())
            mEffectStatus.resize(effects.size());
        // Rows far below the band cost nothing: drawing stops 18 rows past it.
        const int limit = mScrollY + 504;
        // y counts in the unscrolled list, so the limit moves with mScrollY: scrolled by 100, rows
        // that start beyond 604 are skipped.
        int y = HUDLayout::kClipTop;
        for (size_t i = 0; i < effects.size() && y <= limit; ++i) {
            const Script::Effect& effect = *effects[i];
            const bool selected = static_cast<int>(i) == mCurrentEffect;
            y += drawEffect(effect, mEffectStatus[i], y, selected && mCurrentRow == 0);
            if (!isExpanded(static_cast<int>(i)))
                continue;
            const int triggerCount = static_cast<int>(effect.triggers.size());
            for (int j = 0; j < triggerCount && y <= limit; ++j)
                y += drawTrigger(effect, *effect.triggers[j], effect.start, y,
                                 selected && mCurrentRow == j + 1);
            // Spline rows are numbered after the trigger rows: with two triggers the first spline
            // is row 3, the same numbering that selectedSpline() undoes.
            for (size_t k = 0; k < effect.splines.size() && y <= limit; ++k)
                y += drawSpline(effect, *effect.splines[k], effect.start, y,
                                selected && mCurrentRow == triggerCount + static_cast<int>(k) + 1);
        }
    }

    // The divider and the time lines come after the rows, whose backgrounds span the full width
    // and would paint over them.
    drawBox(109, 30, 1, 480, kWhite, false);
    drawStartAndCursorLines();
    drawText(HUDLayout::clockText(mTime), 15, 486, kWhite, 0, false);
    drawText(format("fps : %.2f", mFps), 19, 496, kWhite, 0, false);
    mDirty = true;
}

void HUD::drawStartAndCursorLines() {
    const float startOffset = mStartTime - mViewStart;
    // The start line is left out when it lies outside the view; an offset equal to mTimeSpan
    // already counts as outside.
    const bool startShown = startOffset >= 0.0f && startOffset < mTimeSpan;
    const int startColumn = column(HUDLayout::axisOffset(mStartTime, mViewStart, mTimeSpan));
    // mCursor is already relative to the view, hence the view start of 0 here and not mViewStart.
    const int cursorColumn = column(HUDLayout::axisOffset(mCursor, 0.0f, mTimeSpan));
    for (int row = HUDLayout::kClipTop; row < HUDLayout::kClipBottom; ++row) {
        if (startShown && row % 5 == 0)
            drawPixel(startColumn, row, 0xFF7777FF, false);
        // The cursor fills two rows of every three, and the start line one of every five. Where
        // both mark the same pixel, the red drawn last wins.
        if (row % 3 != 2)
            drawBox(cursorColumn, row, 1, 1, kRed, false);
    }
}

// Adds up the heights of all rows above the selected one and passes its top and bottom to
// scrollFor() along with the current scroll position. These offsets count from 0 at the first row,
// not from kClipTop. The heights must match what the draw methods return, or the scrolling drifts
// away from the picture.
void HUD::recalculateVerticalScrolling() {
    if (!mScriptEngine)
        return;
    const std::vector<Script::Effect*>& effects = mScriptEngine->effects;
    const int count = static_cast<int>(effects.size());
    int pos = 0;
    // The smaller of the two bounds keeps a selection beyond the end of the list from indexing
    // past it.
    for (int i = 0; i < std::min(mCurrentEffect, count); ++i) {
        pos += HUDLayout::kEffectRowHeight;
        if (isExpanded(i))
            pos += HUDLayout::kTriggerRowHeight * static_cast<int>(effects[i]->triggers.size()) +
                   HUDLayout::kSplineRowHeight * static_cast<int>(effects[i]->splines.size());
    }
    // The effect's own row is the default, and it also stands in for a trigger or spline row
    // hidden by a collapsed effect.
    int bottom = pos + HUDLayout::kEffectRowHeight;
    int height = HUDLayout::kEffectRowHeight;
    const Script::Effect* effect = selectedEffect();
    if (effect && isExpanded(mCurrentEffect) && mCurrentRow > 0) {
        const int triggers = static_cast<int>(effect->triggers.size());
        if (mCurrentRow <= triggers) {
            bottom = pos + HUDLayout::kEffectRowHeight + HUDLayout::kTriggerRowHeight * mCurrentRow;
            height = HUDLayout::kTriggerRowHeight;
        } else {
            // With three triggers, row 5 is the second spline, so two spline heights follow the
            // three trigger heights.
            bottom = pos + HUDLayout::kEffectRowHeight + HUDLayout::kTriggerRowHeight * triggers +
                     HUDLayout::kSplineRowHeight * (mCurrentRow - triggers);
            height = HUDLayout::kSplineRowHeight;
        }
    }
    mScrollY = HUDLayout::scrollFor(mScrollY, bottom - height, bottom);
}

// Flips the row shade, which the trigger and spline rows of this effect then share. The returned
// height tells redraw() where the next row starts.
int HUD::drawEffect(const Script::Effect& effect, EffectStatus& status, int y, bool selected) {
    mShade = !mShade;
    const bool editing = selected && mEditMode;
    unsigned long background = mShade ? kPanelShaded : kPanel;
    if (editing)
        background = kSelectedEdit;
    else if (selected)
        background = kSelected;
    drawBox(2, y, 508, 12, background, true);

    const float s = effect.start - mViewStart;
    const float t = effect.end - mViewStart;
    const bool bound = mScriptEngine && mScriptEngine->callbacks.count(effect.name) != 0;
    // All three times are relative to the view. The end is exclusive, so of two effects that meet
    // at one time only the later one is highlighted there.
    const bool running = s <= mCursor && mCursor < t && bound && effect.enabled;
    unsigned long nameColour = 0xEEFFFFFF;
    if (!effect.enabled)
        nameColour = kGreyText;
    else if (running)
        nameColour = 0xEEEEBB33;
    drawText(effect.name, 11, y - 1, nameColour, 97, true);
    if (!effect.triggers.empty() || !effect.splines.empty())
        drawText(status.expanded ? "-" : "+", 4, y, 0xEEFFFFFF, 10, true);

    const HUDLayout::Bar bar = HUDLayout::timeBar(effect.start, effect.end, mViewStart, mTimeSpan);
    if (bar.visible) {
        // While editing, mCurrentKey chooses a part of the bar: 0 is the start edge, 1 the whole
        // bar and 2 the end edge. Testing 1 first lets the red show even on a disabled or unbound
        // effect.
        if (editing && mCurrentKey == 1) {
            drawBox(column(bar.x0), y + 1, bar.width, 10, kRed, true);
        } else if (!effect.enabled) {
            drawBox(column(bar.x0), y + 1, bar.width, 10, 0xCC000000, true);
        } else if (!bound) {
            drawBox(column(bar.x0), y + 1, bar.width, 10, 0xCC550000, true);
        } else if (editing) {
            drawBox(column(bar.x0), y + 1, bar.width, 10, 0xEE002277, true);
        } else {
            drawBox(column(bar.x0), y + 1, bar.width, 10, 0xCC4477CC, true);
            if (running)
                drawBox(column(bar.x0), y + 3, bar.width, 6, 0xCC99BBFF, true);
        }
        // The label starts 4 pixels into the bar, so a bar of 4 pixels or fewer has no room for
        // it.
        if (bar.width - 4 >= 1) {
            if (!effect.enabled)
                drawText("Inactive", column(bar.x0) + 4, y - 1, 0xCCFFFFFF, bar.width - 4, true);
            else if (!bound)
                drawText("No Callback", column(bar.x0) + 4, y - 1, 0xCCFFFFFF, bar.width - 4, true);
        }
        // The edges are drawn after the bar and its label so that neither covers them; a chosen
        // edge is then painted over in red.
        drawBox(column(bar.x1), y + 1, 1, 10, 0xCCFFFFFF, true);
        drawBox(column(bar.x0), y + 1, 1, 10, 0xCCFFFFFF, true);
        if (editing && mCurrentKey == 0)
            drawBox(column(bar.x0), y + 1, 1, 10, kRed, true);
        if (editing && mCurrentKey == 2)
            drawBox(column(bar.x1), y + 1, 1, 10, kRed, true);
    }
    if (selected)
        writeEffectStatus();
    return HUDLayout::kEffectRowHeight;
}

// Draws one trigger as a row of ticks over the extent of its effect. Editing darkens the whole
// row, while a mere selection colours only the label and the extent. The shade is the one
// drawEffect() set.
int HUD::drawTrigger(const Script::Effect& effect, const Script::Trigger& trigger, float effectStart, int y,
                     bool selected) {
    const bool editing = selected && mEditMode;
    drawBox(2, y, 508, 12, mShade ? kPanelShaded : kPanel, true);
    drawBox(2, y, 108, 12, kTriggerLabel, true);
    if (editing)
        drawBox(2, y, 508, 12, kSelectedEdit, true);
    else if (selected)
        drawBox(2, y, 108, 12, kSelected, true);

    const HUDLayout::Bar bar = HUDLayout::timeBar(effect.start, effect.end, mViewStart, mTimeSpan);
    if (bar.visible) {
        unsigned long extent = kTriggerLabel;
        if (editing)
            extent = 0xEE002200;
        else if (selected)
            extent = kSelected;
        drawBox(column(bar.x0), y, bar.width, 11, extent, true);
    }
    drawText(trigger.name, 20, y - 1, effect.enabled ? 0xFFFFFFFF : kGreyText, 78, true);

    // Trigger times are relative to the effect, so effectStart is added to put them on the
    // script's axis. Ticks that have fired turn grey: with fired = 3 these are numbers 0, 1 and 2.
    // The tick being edited stays red even if it has fired.
    HUDLayout::visibleTicks(effectStart + trigger.start, trigger.delay, trigger.repeat, mViewStart, mTimeSpan,
                            [&](int k, int axisColumn) {
                                unsigned long tick = kWhite;
                                if (editing && k == mCurrentKey)
                                    tick = kRed;
                                else if (k < trigger.fired)
                                    tick = 0xFF777777;
                                drawBox(column(axisColumn), y + 1, 1, 10, tick, true);
                            });
    if (selected)
        writeTriggerStatus();
    return HUDLayout::kTriggerRowHeight;
}

int HUD::drawSpline(const Script::Effect& effect, const Script::Spline& spline, float effectStart, int y,
                    bool selected) {
    const bool editing = selected && mEditMode;
    drawBox(2, y, 508, 12, mShade ? kPanelShaded : kPanel, true);
    drawBox(2, y, 108, 48, kSplineLabel, true);
    if (editing)
        drawBox(2, y, 508, 48, kSelectedEdit, true);
    else if (selected)
        drawBox(2, y, 108, 48, kSelected, true);

    // The largest magnitude sets the vertical scale, but never below 1. Small curves are therefore
    // not blown up, and a spline whose values are all 0 does not end up with a scale of 0.
    float scale = spline.valuescale * spline.absMax;
    if (scale < 1.0f)
        scale = 1.0f;
    const int zeroRow = y + HUDLayout::kSplineZeroRow;

    const HUDLayout::Bar bar = HUDLayout::timeBar(effect.start, effect.end, mViewStart, mTimeSpan);
    if (bar.visible) {
        unsigned long extent = kSplineLabel;
        if (editing)
            extent = 0xEE440000;
        else if (selected)
            extent = kSelected;
        drawBox(column(bar.x0), y, bar.width, 47, extent, true);
        for (int x = bar.x0; x < bar.x1; x += 5)
            drawPixel(column(x), zeroRow, 0xFFAA2222, true);
        if (!spline.keys.empty()) {
            const float tpp = getTimePerPixel();
            int previous = 0;
            for (int c = bar.x0; c < bar.x1; ++c) {
                // Turns a column back into time within the effect: at 0.1 s per pixel, with the
                // view starting at 40 and the effect at 42, column 30 gives 3 + 40 - 42 = 1 s.
                const float value = spline.getSplineValue(c * tpp + mViewStart - effectStart);
                const int py = zeroRow - HUDLayout::splineRise(value, scale);
                if (c == bar.x0) {
                    drawPixel(column(c), py, 0xEE666666, true);
                } else {
                    // Filling every row between this column's value and the last one keeps a steep
                    // curve connected: going from row 10 to row 14 draws rows 10 to 14. The first
                    // column has no predecessor and gets a single pixel.
                    for (int row = std::min(previous, py); row <= std::max(previous, py); ++row)
                        drawPixel(column(c), row, 0xEE666666, true);
                }
                previous = py;
            }
        }
    }

    drawText(spline.name, 20, y - 1, effect.enabled ? 0xEEFFFFFF : kGreyText, 78, true);
    drawText(spline.type, 25, y + 11, 0xFFAAAAAA, 78, true);

    for (size_t k = 0; k < spline.keys.size(); ++k) {
        const Script::Spline::Key& key = *spline.keys[k];
        // A key at 2 with timescale 0.5, offset 1, effect start 42 and view start 40 lies 1 + 1 +
        // 42 - 40 = 4 s into the view.
        const float time = spline.timescale * key.time + spline.timeoffset + effectStart - mViewStart;
        // Written as a negated range test so that a time that is not a number is skipped as well.
        if (!(time >= 0.0f && time < mTimeSpan))
            continue;
        const int x = HUDLayout::axisOffset(time, 0.0f, mTimeSpan);
        const int py =
            zeroRow - HUDLayout::splineRise(key.value * spline.valuescale + spline.valueoffset, scale);
        const unsigned long mark = editing && static_cast<int>(k) == mCurrentKey ? kRed : kWhite;
        drawPixel(column(x), py - 1, mark, true);
        drawPixel(column(x), py + 1, mark, true);
        drawPixel(column(x), py, mark, true);
        drawPixel(column(x) + 1, py, mark, true);
        if (column(x) >= 0)
            drawPixel(column(x) - 1, py, mark, true);
    }
    if (selected)
        writeSplineStatus();
    return HUDLayout::kSplineRowHeight;
}

// The selected row calls this while it is drawn, so the strip follows the selection. The box first
// wipes the strip that redraw() had cleared to the panel colour.
void HUD::writeEffectStatus() {
    const Script::Effect* effect = selectedEffect();
    if (!effect)
        return;
    drawBox(110, 487, 398, 23, 0xCC4477CC, false);
    drawText(format("start: %.3f", effect->start), 120, 486, kWhite, 0, false);
    drawText(format("end: %.3f", effect->end), 120, 496, kWhite, 0, false);
    drawText(format("triggers: %d", static_cast<int>(effect->triggers.size())), 220, 486, kWhite, 0, false);
    drawText(format("splines: %d", static_cast<int>(effect->splines.size())), 220, 496, kWhite, 0, false);
}

void HUD::writeTriggerStatus() {
    const Script::Trigger* trigger = selectedTrigger();
    if (!trigger)
        return;
    drawBox(110, 487, 398, 23, kTriggerLabel, false);
    drawText(format("start: %.3f", trigger->start), 120, 486, kWhite, 0, false);
    if (trigger->repeat > 1) {
        // Shows when the chosen repeat fires, counted from the effect's start: start 2, delay 0.5
        // and key 3 give 3.50.
        if (mEditMode)
            drawText(format("current: %.2f", mCurrentKey * trigger->delay + trigger->start), 120, 496, kWhite,
                     0, false);
        drawText(format("repeat: %d", trigger->repeat), 220, 486, kWhite, 0, false);
        drawText(format("delay: %.2f", trigger->delay), 220, 496, kWhite, 0, false);
    }
    drawText("value: " + trigger->value, kValueTextLeft, 486, 0xFFFFFF00, kValueTextWidth, false);
}

void HUD::writeSplineStatus() {
    const Script::Effect* effect = selectedEffect();
    const Script::Spline* spline = selectedSpline();
    if (!effect || !spline)
        return;
    drawBox(110, 487, 398, 23, kSplineLabel, false);
    drawText(format("keys: %d", static_cast<int>(spline->keys.size())), 120, 486, kWhite, 0, false);
    // As in drawSpline(), a spline without keys is not evaluated.
    if (!spline->keys.empty())
        drawText(format("current: %.3f", spline->getSplineValue(mTime - effect->start)), 120, 496, kWhite, 0,
                 false);
    drawText(format("max: %.3f", spline->valuescale * spline->maxValue), 220, 486, kWhite, 0, false);
    drawText(format("min: %.3f", spline->valuescale * spline->minValue), 220, 496, kWhite, 0, false);
    if (mEditMode && mCurrentKey >= 0 && mCurrentKey < static_cast<int>(spline->keys.size()))
        drawText(format("current key: %.2f", spline->getSplineValue(spline->keys[mCurrentKey]->time)), 320,
                 486, kWhite, 0, false);
}

// Gives null without an engine, for an empty script and for a selection out of range, so callers
// have to test the result.
Script::Effect* HUD::selectedEffect() const {
    if (!mScriptEngine || mCurrentEffect < 0 ||
        mCurrentEffect >= static_cast<int>(mScriptEngine->effects.size()))
        return nullptr;
    return mScriptEngine->effects[mCurrentEffect];
}

// Maps the row number to its kind. With two triggers and three splines, row 0 is the effect, rows
// 1 and 2 are triggers, 3 to 5 are splines, and 6 or a negative row is None.
HUD::RowKind HUD::selectedRowKind() const {
    const Script::Effect* effect = selectedEffect();
    if (!effect)
        return RowKind::None;
    const int triggers = static_cast<int>(effect->triggers.size());
    const int splines = static_cast<int>(effect->splines.size());
    if (mCurrentRow == 0)
        return RowKind::Effect;
    if (mCurrentRow >= 1 && mCurrentRow <= triggers)
        return RowKind::Trigger;
    if (mCurrentRow > triggers && mCurrentRow <= triggers + splines)
        return RowKind::Spline;
    return RowKind::None;
}

Script::Trigger* HUD::selectedTrigger() const {
    if (selectedRowKind() != RowKind::Trigger)
        return nullptr;
    // The row kind has already established that the effect exists and the row is in range, so
    // neither is tested again.
    return selectedEffect()->triggers[mCurrentRow - 1];
}

Script::Spline* HUD::selectedSpline() const {
    if (selectedRowKind() != RowKind::Spline)
        return nullptr;
    const Script::Effect* effect = selectedEffect();
    // Subtracts the trigger rows and the effect's own row: row 4 with two triggers is splines[1].
    return effect->splines[mCurrentRow - static_cast<int>(effect->triggers.size()) - 1];
}

// mExpandAll overrides the single flags without changing them. An index without a status entry
// counts as collapsed, which matters because the scroll calculation runs before redraw() enlarges
// mEffectStatus.
bool HUD::isExpanded(int index) const {
    if (mExpandAll)
        return true;
    return index >= 0 && index < static_cast<int>(mEffectStatus.size()) && mEffectStatus[index].expanded;
}

// Row 0 is the effect itself, so the last row number equals the count of triggers and splines: two
// and three give 5. The caller must pass a valid index with an engine set.
int HUD::lastRow(int index) const {
    TN_ASSERT(mScriptEngine && index >= 0 && index < static_cast<int>(mScriptEngine->effects.size()));
    const Script::Effect* effect = mScriptEngine->effects[index];
    return static_cast<int>(effect->triggers.size() + effect->splines.size());
}

} // namespace Tolvenhark
