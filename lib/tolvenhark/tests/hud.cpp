// The editing HUD's drawing: frame and logo, the time and start lines, effect,
// trigger and spline rows, status strips, scrolling and the clock texts. A few
// states are written as PNG files into the test output for a person to look at;
// one of them is held against a golden picture.
#include "support_hud.h"
#include "support_hudscript.h"
#include "tn_hud.h"
#include "tn_hudkeys.h"
#include "tn_hudlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;
using Tolvenhark::HUD;
using Tolvenhark::HUDKeys;

namespace {

// Colours are written alpha, red, green, blue from the top byte down. The shaded panel is 5 steps
// lighter in each colour channel with the same alpha, and appears in the rows that belong to the
// first effect.
const std::uint32_t kPanel = 0xCC333344;
const std::uint32_t kPanelShaded = 0xCC383849;
const std::uint32_t kWhite = 0xFFFFFFFF;

// The HUD is declared last because it is built from the archives of the assets, and so that it is
// destroyed before the engine and callback it may point to. Tests add their effects before they
// call setScriptEngine, which makes one status entry for each effect.
class HUDTest : public ::testing::Test {
protected:
    HUDTest() : assets("fixture"), hud(assets.archives) {}

    // Binds a name to a callback, as the runner does for registered effects.
    void bind(const char* name) { engine.addCallback(name, &callback); }

    hudtest::Assets assets;
    Script::ScriptEngine engine;
    hudtest::NullCallback callback;
    HUD hud;
};

} // namespace

TEST_F(HUDTest, ConstructionPaintsTheFrameTheLogoAndTwoLines) {
    EXPECT_EQ(hud.mWidth, 512);
    EXPECT_EQ(hud.mHeight, 512);
    EXPECT_EQ(hud.mClipTop, 30);
    EXPECT_EQ(hud.mClipBottom, 486);
    EXPECT_EQ(hud.mScriptEngine, nullptr);
    EXPECT_EQ(hud.mEditString, nullptr);
    EXPECT_FLOAT_EQ(hud.mTimeSpan, 40.0f);
    // The time axis is 398 columns wide and starts at column 110. Forty seconds across it give
    // 9.95 columns per second, the factor behind the column numbers in the tests below.
    EXPECT_FLOAT_EQ(hud.getTimePerPixel(), 40.0f / 398.0f);

    EXPECT_EQ(hudtest::pixel(hud, 0, 0), 0u) << "rounded top corners";
    EXPECT_EQ(hudtest::pixel(hud, 511, 0), 0u);
    EXPECT_EQ(hudtest::pixel(hud, 10, 0), kWhite);
    EXPECT_EQ(hudtest::pixel(hud, 0, 100), kWhite);
    EXPECT_EQ(hudtest::pixel(hud, 1, 100), kWhite);
    EXPECT_EQ(hudtest::pixel(hud, 2, 100), 0xFF000000u);
    EXPECT_EQ(hudtest::pixel(hud, 511, 511), kWhite);
    EXPECT_EQ(hudtest::countColour(hud, 0, 28, 512, 1, kWhite), 512);
    EXPECT_EQ(hudtest::countColour(hud, 0, 486, 512, 1, kWhite), 512);
    // The 120 x 20 logo, centred from row 2, its alpha forced to opaque.
    EXPECT_EQ(hudtest::pixel(hud, 196, 2), 0xFF000060u);
    // The logo starts at column (512 - 120) / 2 = 196. This is its pixel (10, 5), and the next
    // check is its last pixel, (119, 19). The values fit red = 2 * x, green = 12 * y and a fixed
    // blue of 0x60.
    EXPECT_EQ(hudtest::pixel(hud, 206, 7), 0xFF143C60u);
    EXPECT_EQ(hudtest::pixel(hud, 315, 21), 0xFFEEE460u);
    EXPECT_EQ(hudtest::pixel(hud, 195, 2), 0xFF000000u);
    EXPECT_EQ(hudtest::pixel(hud, 196, 22), 0xFF000000u);
}

TEST(HUDLogo, ALargerLogoIsCutAtTheCanvasEdges) {
    hudtest::Assets assets("hud_logo_large", hudtest::blockFont(), 0, 0);
    // Green carries the picture's column and blue its row, so a canvas pixel tells which part of
    // the logo landed there. Alpha is 0 in the file, yet the canvas must show 0xFF.
    hudtest::writeLogo(assets.folder, 600, 40, [](int x, int y) {
        return 0x00000000u | static_cast<std::uint32_t>(x & 0xFF) << 8 | static_cast<std::uint32_t>(y);
    });
    HUD hud(assets.archives);
    // Column 0 shows picture column 300 - 256 = 44; the last shows 555.
    EXPECT_EQ(hudtest::pixel(hud, 0, 2), 0xFF002C00u);
    // 555 & 0xFF is 0x2B. In the check after this one, canvas row 41 shows picture row 39, which
    // is 0x27.
    EXPECT_EQ(hudtest::pixel(hud, 511, 2), 0xFF002B00u);
    EXPECT_EQ(hudtest::pixel(hud, 0, 41), 0xFF002C27u);
    // The logo covers rows 2 to 41, so an unbroken white row 28 means that the line is painted
    // after the logo.
    EXPECT_EQ(hudtest::countColour(hud, 0, 28, 512, 1, kWhite), 512);
}

TEST(HUDLogo, AMissingLogoStopsTheConstructor) {
    // The two zeros leave the logo out of the assets. The test above then writes its own, and this
    // one does not.
    hudtest::Assets assets("hud_logo_missing", hudtest::blockFont(), 0, 0);
    EXPECT_THROW(HUD hud(assets.archives), AM::Exception);
}

TEST_F(HUDTest, TheRedLineMarksTheCurrentTime) {
    hud.setScriptEngine(&engine);
    hudtest::sendTime(hud, 5.0f, 2.0f, 60.0f);
    // The view tries to keep the current time in its middle, 20 s from either end, but does not
    // start before 0: 5 - 20 would be -15.
    EXPECT_FLOAT_EQ(hud.mViewStart, 0.0f);
    EXPECT_FLOAT_EQ(hud.mCursor, 5.0f);
    // 5 s * 9.95 is 49.75, cut to 49, and 110 + 49 = 159.
    EXPECT_EQ(hudtest::pixel(hud, 159, 30), 0xFFFF0000u);
    EXPECT_EQ(hudtest::pixel(hud, 159, 31), 0xFFFF0000u);
    EXPECT_EQ(hudtest::pixel(hud, 159, 32), kPanel) << "a dashed line";
    // The dash is two rows on and one row off, so 456 rows hold 304 red ones.
    EXPECT_EQ(hudtest::countColour(hud, 159, 30, 1, 456, 0xFFFF0000), 304);
    // The start position at 2 s: a dotted line every fifth row at column 110 + 19.
    EXPECT_EQ(hudtest::pixel(hud, 129, 35), 0xFF7777FFu);
    EXPECT_EQ(hudtest::pixel(hud, 129, 36), kPanel);

    hudtest::sendTime(hud, 100.0f, 2.0f, 60.0f);
    // 100 - 20 = 80, so the view runs from 80 to 120 s and the cursor stands 199 columns in, at
    // 309.
    EXPECT_FLOAT_EQ(hud.mViewStart, 80.0f);
    EXPECT_FLOAT_EQ(hud.mCursor, 20.0f);
    EXPECT_EQ(hudtest::pixel(hud, 309, 30), 0xFFFF0000u);
    EXPECT_EQ(hudtest::countColour(hud, 110, 30, 398, 456, 0xFF7777FF), 0)
        << "the start lies left of the view";
}

TEST_F(HUDTest, AnEffectBarCoversItsColumnsBetweenTwoTicks) {
    // This effect fills the first row, which is selected at the start. The bar under test then has
    // the plain colours of an unselected row.
    addEffect(engine.effects, "first", 0.0f, 1.0f);
    addEffect(engine.effects, "flash", 90.0f, 95.0f);
    bind("flash");
    hud.setScriptEngine(&engine);
    hudtest::sendTime(hud, 100.0f);
    const int y = 42; // the second row: unshaded, not selected
    // 90 s is 10 s into the view: 99.5 columns, cut to 99, gives the left tick at 209. 95 s gives
    // 149 and the right tick at 259. The bar's 49 columns start under the left tick and end at
    // 257, which leaves column 258 free.
    EXPECT_EQ(hudtest::pixel(hud, 209, y + 1), 0xCCFFFFFFu);
    EXPECT_EQ(hudtest::pixel(hud, 210, y + 1), 0xCC4477CCu);
    EXPECT_EQ(hudtest::pixel(hud, 257, y + 10), 0xCC4477CCu);
    EXPECT_EQ(hudtest::pixel(hud, 258, y + 1), kPanel) << "49 columns wide";
    EXPECT_EQ(hudtest::pixel(hud, 259, y + 1), 0xCCFFFFFFu);
    EXPECT_EQ(hudtest::pixel(hud, 259, y + 10), 0xCCFFFFFFu);
    EXPECT_EQ(hudtest::pixel(hud, 210, y), kPanel);
    EXPECT_EQ(hudtest::pixel(hud, 210, y + 11), kPanel);
    EXPECT_EQ(hudtest::countColour(hud, 110, y + 1, 398, 10, 0xCC99BBFF), 0) << "not running at 100";
}

TEST_F(HUDTest, BarAndNameShowWhetherAnEffectIsDisabledUnboundOrRunning) {
    struct Case {
        const char* name;
        bool enabled;
        bool bound;
        std::uint32_t bar;
        std::uint32_t text; // colour of the name
        const char* label;  // drawn into the bar, or null
        bool inner;         // the lighter strip of a running effect
    };
    const Case cases[] = {
        {"off", false, true, 0xCC000000, 0xEE999999, "Inactive", false},
        {"lost", true, false, 0xCC550000, 0xEEFFFFFF, "No Callback", false},
        {"live", true, true, 0xCC4477CC, 0xEEEEBB33, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case has its own timeline, which ends with the round. The HUD keeps a pointer to
        // it, so it must be detached at the bottom of the loop before the timeline is destroyed.
        Script::ScriptEngine timeline;
        // Takes the selected first row and lies beyond the 40 s in view, so the case's effect is
        // drawn unselected in the second row.
        addEffect(timeline.effects, "selected", 50.0f, 60.0f);
        addEffect(timeline.effects, c.name, 0.0f, 20.0f, c.enabled);
        if (c.bound)
            timeline.addCallback(c.name, &callback);
        hud.setScriptEngine(&timeline);
        hudtest::sendTime(hud, 5.0f);
        const int y = 42;
        // Column 111 is left of the label, which starts at 114, and row y + 10 is below the
        // lighter strip, so the pixel shows the bar's own colour.
        EXPECT_EQ(hudtest::pixel(hud, 111, y + 10), c.bar) << c.name;
        EXPECT_GT(hudtest::countColour(hud, 11, y - 1, 97, 12, c.text), 0) << c.name;
        const int labelPixels = hudtest::countColour(hud, 114, y - 1, 190, 12, 0xCCFFFFFF);
        EXPECT_EQ(labelPixels > 0, c.label != nullptr) << c.name;
        // All three effects cover the current time of 5 s. Only the enabled and bound one counts
        // as running.
        EXPECT_EQ(hudtest::countColour(hud, 111, y + 3, 190, 6, 0xCC99BBFF) > 0, c.inner) << c.name;
        hud.setScriptEngine(nullptr);
    }
}

TEST_F(HUDTest, EffectsOutsideTheViewShowOnlyTheirLabels) {
    // The view is 80 to 120 s. This effect ends exactly where it starts and the other begins
    // exactly where it ends; touching the edge draws no bar.
    Script::Effect* before = addEffect(engine.effects, "before", 10.0f, 80.0f);
    addTrigger(before, "t", "", 0.0f);
    addEffect(engine.effects, "after", 120.0f, 130.0f);
    bind("before");
    bind("after");
    hud.setScriptEngine(&engine);
    hudtest::sendTime(hud, 100.0f);
    EXPECT_EQ(hudtest::countColour(hud, 110, 31, 398, 10, 0xCC4477CC), 0);
    EXPECT_EQ(hudtest::countColour(hud, 110, 43, 398, 10, 0xCC4477CC), 0);
    EXPECT_GT(hudtest::countColour(hud, 11, 29, 97, 12, 0xEEFFFFFF), 0) << "the name";
    EXPECT_GT(hudtest::countColour(hud, 4, 30, 7, 10, 0xEEFFFFFF), 0) << "the + of an effect with triggers";
    EXPECT_EQ(hudtest::countColour(hud, 4, 42, 7, 10, 0xEEFFFFFF), 0) << "no + without triggers or splines";
}

TEST_F(HUDTest, TriggerTicksStandAtEachRepetitionAndGreyOnceFired) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 10.0f, 30.0f);
    Script::Trigger* trigger = addTrigger(effect, "pulse", "", 1.0f, 3, 0.5f);
    bind("fx");
    hud.setScriptEngine(&engine);
    // The status list runs parallel to the effects. It has to be changed after setScriptEngine,
    // which builds the list anew, collapsed.
    hud.mEffectStatus[0].expanded = true;
    hudtest::sendTime(hud, 5.0f);
    const int y = 42;
    // Trigger times count from the start of the effect: 10 + 1 = 11 s is 109.45 columns, so the
    // tick stands at 110 + 109 = 219.
    const int columns[3] = {219, 224, 229}; // 11, 11.5 and 12 s
    for (int c : columns)
        EXPECT_EQ(hudtest::pixel(hud, c, y + 1), kWhite) << c;
    EXPECT_EQ(hudtest::countColour(hud, 110, y + 1, 398, 1, kWhite), 3);
    EXPECT_EQ(hudtest::pixel(hud, 450, y + 5), kPanelShaded) << "the shade of its effect";
    EXPECT_EQ(hudtest::pixel(hud, 300, y + 5), 0xCC003F00u) << "the effect's extent";
    EXPECT_EQ(hudtest::pixel(hud, 50, y + 5), 0xCC003F00u) << "the label";

    trigger->fired = 2;
    // Changing the timeline directly sends no event to the HUD, so the canvas would still show the
    // old ticks without this call.
    hud.redraw();
    EXPECT_EQ(hudtest::pixel(hud, 219, y + 5), 0xFF777777u);
    EXPECT_EQ(hudtest::pixel(hud, 224, y + 5), 0xFF777777u);
    EXPECT_EQ(hudtest::pixel(hud, 229, y + 5), kWhite);
}

TEST_F(HUDTest, HugeRepeatCountsEndAtTheAxisEnd) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 30.0f);
    // Ticks stand at 0.5, 0.75 and so on to 39.75 s, which makes 158; the next one, at 40 s, would
    // fall on column 508, past the axis. The loop has to stop there, since walking through two
    // billion repeats would hang the drawing. The tick at 5 s lies in column 159, under the red
    // line.
    addTrigger(effect, "many", "", 0.5f, 2000000000, 0.25f);
    hud.setScriptEngine(&engine);
    hud.mEffectStatus[0].expanded = true;
    hudtest::sendTime(hud, 5.0f);
    EXPECT_EQ(hudtest::countColour(hud, 110, 43, 398, 1, kWhite), 157) << "158 ticks, one under the red line";
}

TEST_F(HUDTest, SplineCurvesUseAScaleOfAtLeastOne) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 10.0f, 30.0f);
    Script::Spline* spline = addSpline(effect, "alpha", "linear", {{0.0f, 0.0f}, {2.0f, 0.5f}, {4.0f, 0.5f}});
    // The largest value is below 1, so the scale must stay at 1. The value 0.5 then rises half of
    // 23 rows, cut to 11; scaled by its own maximum it would reach the top of the row.
    ASSERT_FLOAT_EQ(spline->absMax, 0.5f);
    bind("fx");
    hud.setScriptEngine(&engine);
    hud.mEffectStatus[0].expanded = true;
    hudtest::sendTime(hud, 5.0f);
    const int y = 42;
    EXPECT_EQ(hudtest::pixel(hud, 229, y + 23 - 11), kWhite) << "the key at 12 s, value 0.5, 11 rows up";
    EXPECT_EQ(hudtest::pixel(hud, 229, y + 23 - 12), kWhite) << "its cross";
    EXPECT_EQ(hudtest::pixel(hud, 228, y + 23 - 11), kWhite);
    EXPECT_EQ(hudtest::pixel(hud, 230, y + 23 - 11), kWhite);
    EXPECT_NE(hudtest::pixel(hud, 229, y + 1), kWhite);
    // The zero line: every fifth column of the effect's extent, from column 209 on.
    EXPECT_EQ(hudtest::pixel(hud, 209, y + 23) & 0xFFAA2222u, 0xFFAA2222u);
    EXPECT_EQ(hudtest::pixel(hud, 214, y + 23) & 0xFFAA2222u, 0xFFAA2222u);
}

TEST_F(HUDTest, WildSplineValuesStayInsideTheirRow) {
    const float inf = std::numeric_limits<float>::infinity();
    // Converting a float that is infinite, not a number or too large for an int is undefined in
    // C++, so the row has to be limited before the conversion. The offsets cover both signs of
    // each kind, and NaN, which fails every ordered comparison.
    const float offsets[] = {1e30f, -1e30f, inf, -inf, std::nanf("")};
    for (float offset : offsets) {
        Script::ScriptEngine timeline;
        Script::Effect* effect = addEffect(timeline.effects, "fx", 0.0f, 40.0f);
        Script::Spline* spline =
            addSpline(effect, "wild", "smooth", {{0.0f, 0.0f}, {10.0f, 1.0f}, {20.0f, -1.0f}});
        spline->valueoffset = offset;
        hud.setScriptEngine(&timeline);
        hud.mEffectStatus[0].expanded = true;
        hudtest::sendTime(hud, 5.0f);
        // Below the spline's 48 rows only the panel, the red line and the start line remain.
        int stray = 0;
        // The spline's row starts at 42, below its effect, and is 48 rows high, so scanning begins
        // at 90. Column 110 is left out for the start line and 159 for the red line at 5 s.
        for (int row = 42 + 48; row < 486; ++row)
            for (int col = 111; col < 508; ++col)
                if (col != 159 && hudtest::pixel(hud, col, row) != kPanel)
                    ++stray;
        EXPECT_EQ(stray, 0) << offset;
        hud.setScriptEngine(nullptr);
    }
}

TEST_F(HUDTest, StatusStripsFollowTheSelectedRow) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 30.0f);
    addTrigger(effect, "word", "hello", 1.0f);
    addSpline(effect, "alpha", "smooth", {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    hud.setScriptEngine(&engine);
    hud.mEffectStatus[0].expanded = true;
    const std::uint32_t strips[3] = {0xCC4477CC, 0xCC003F00, 0xCC550000};
    // Rows count within the selected effect: 0 is the effect itself, then its triggers, then its
    // splines. Here 1 is the trigger and 2 the spline.
    for (int row = 0; row < 3; ++row) {
        hud.mCurrentRow = row;
        hudtest::sendTime(hud, 5.0f);
        // This corner and the one checked next show that the strip reaches from column 110 to 506
        // and from row 487 to 508.
        EXPECT_EQ(hudtest::pixel(hud, 506, 508), strips[row]) << row;
        EXPECT_EQ(hudtest::pixel(hud, 110, 487), strips[row]) << row;
    }
    hud.mCurrentRow = 1;
    hud.redraw();
    EXPECT_GT(hudtest::countColour(hud, 320, 486, 188, 12, 0xFFFFFF00), 0) << "the trigger's value in yellow";

    hud.setScriptEngine(nullptr);
    hud.redraw();
    EXPECT_EQ(hudtest::pixel(hud, 506, 508), kPanel) << "no timeline, no strip";
}

TEST_F(HUDTest, ALongTriggerValueStopsAtTheStripEdge) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 30.0f);
    // Both texts are far wider than the 512 columns of the canvas. Without a limit on the right
    // they would run over the rim or on into the following pixel rows.
    const std::string value(5000, 'W');
    addTrigger(effect, std::string(300, 'n').c_str(), value.c_str(), 1.0f);
    hud.setScriptEngine(&engine);
    hud.mEffectStatus[0].expanded = true;
    hud.mCurrentRow = 1;
    hudtest::sendTime(hud, 5.0f);
    EXPECT_GT(hudtest::countColour(hud, 320, 486, 188, 12, 0xFFFFFF00), 0);
    EXPECT_EQ(hudtest::countColour(hud, 508, 480, 4, 32, 0xFFFFFF00), 0);
    EXPECT_EQ(hudtest::pixel(hud, 508, 490), kPanel);
    EXPECT_EQ(hudtest::pixel(hud, 510, 490), kWhite) << "the frame's rim is untouched";
}

TEST_F(HUDTest, WithoutATimelineOnlyBackgroundsAndTextsAreDrawn) {
    Tolvenhark::Events events;
    // The key comes before the time entry in the same batch, so key handling has to cope with a
    // null engine before anything is drawn.
    events.append(Tolvenhark::Events::keyEntry(true, HUDKeys::kF2, 0, true, false, false));
    events.append(Tolvenhark::Events::timeEntry(75.5f, 0.0f, 59.6f));
    // Cleared first, so that true afterwards can only come from processEvents.
    hud.mDirty = false;
    hud.processEvents(events);
    EXPECT_TRUE(hud.mDirty);
    // The list's label area is the 107 columns from 2 to 108, between the frame's two white
    // columns and the dividing line at 109.
    EXPECT_EQ(hudtest::countColour(hud, 2, 30, 107, 456, kPanel), 107 * 456) << "no rows";
    EXPECT_GT(hudtest::countColour(hud, 15, 487, 96, 10, kWhite), 0) << "the clock";

    Script::ScriptEngine empty;
    hud.setScriptEngine(&empty);
    hudtest::sendTime(hud, 5.0f);
    // An engine with no effects gives a list of height 0, and the scroll position must not become
    // negative or jump.
    EXPECT_EQ(hud.mScrollY, 0);
    EXPECT_EQ(hudtest::countColour(hud, 2, 30, 107, 456, kPanel), 107 * 456);
}

TEST_F(HUDTest, ClockAndRateTextsAreDrawnBelowTheList) {
    hudtest::sendTime(hud, 75.5f, 0.0f, 59.6f);
    // The rows below the list as they are when painted by hand with the expected texts.
    hudtest::Assets scratchAssets("hud_clock_scratch");
    // A second HUD serves as a canvas to paint on, with its own asset folder so that the two do
    // not share files.
    HUD expected(scratchAssets.archives);
    // The order counts: the black box for the clock covers the left part of the panels, and the
    // dividing line and texts go on top.
    expected.drawBox(2, 487, 508, 15, kPanel, false);
    expected.drawBox(2, 502, 508, 8, kPanel, false);
    expected.drawBox(2, 487, 110, 23, 0xFF000000, false);
    expected.drawBox(109, 30, 1, 480, kWhite, false);
    // 75.5 s is one minute and 15.5 s, shown with three decimals; the frame rate in the next text
    // has two.
    expected.drawText("time : 01:15.500", 15, 486, kWhite, 0, false);
    expected.drawText("fps : 59.60", 19, 496, kWhite, 0, false);
    // The offset counts pixels, and the length is turned into bytes by the factor 4. Everything
    // from row 486 to the bottom of the canvas must match.
    const long first = 486L * 512;
    EXPECT_EQ(std::memcmp(hud.mData + first, expected.mData + first, (512 * 512 - first) * 4), 0);
}

TEST_F(HUDTest, SettingAnEngineAgainStartsAFreshStatusList) {
    addEffect(engine.effects, "a", 0.0f, 10.0f);
    addEffect(engine.effects, "b", 10.0f, 20.0f);
    hud.setScriptEngine(&engine);
    hud.mEffectStatus[1].expanded = true;
    hud.mCurrentEffect = 1;
    hud.mEditMode = true;
    // The pointer is the same as before, so a shortcut for an unchanged engine would keep the old
    // selection and the expanded state.
    hud.setScriptEngine(&engine);
    ASSERT_EQ(hud.mEffectStatus.size(), 2u);
    EXPECT_FALSE(hud.mEffectStatus[1].expanded);
    EXPECT_EQ(hud.mCurrentEffect, 0);
    EXPECT_FALSE(hud.mEditMode);
}

// Five effects of ten triggers each, all expanded: walking down keeps the selected
// row's bottom on the band's last row, walking back keeps its top on the first.
TEST_F(HUDTest, ScrollingKeepsTheSelectedRowInTheBand) {
    // Five effects with ten triggers each make 55 list rows of 12 pixels, 660 in all. The visible
    // band of 456 holds 38 of them, so 54 presses lead from the first row to the last.
    for (int i = 0; i < 5; ++i) {
        Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 30.0f);
        for (int j = 0; j < 10; ++j)
            addTrigger(effect, "t", "", static_cast<float>(j));
    }
    hud.setScriptEngine(&engine);
    for (Tolvenhark::EffectStatus& status : hud.mEffectStatus)
        status.expanded = true;
    int row = 0; // list row of the selection, 12 rows each
    int maxScroll = 0;
    for (int step = 0; step < 54; ++step) {
        hudtest::press(hud, HUDKeys::kDown);
        ++row;
        const int bottom = 12 * row + 12;
        // List row 37 ends at 456 and still fits. Row 38 ends at 468, so the list scrolls by 12,
        // and from there by 12 for each press.
        maxScroll = std::max(maxScroll, bottom - 456);
        EXPECT_EQ(hud.mScrollY, maxScroll) << "step " << step;
    }
    ASSERT_EQ(hud.mCurrentEffect, 4);
    ASSERT_EQ(hud.mCurrentRow, 10);
    const int lowest = hud.mScrollY;
    // On the way back the list stays at 204 until the selection goes above list row 17, whose top
    // is 12 * 17 = 204. Only then does it follow, down to 0.
    EXPECT_EQ(lowest, 660 - 456);
    for (int step = 0; step < 54; ++step) {
        hudtest::press(hud, HUDKeys::kUp);
        --row;
        const int top = 12 * row;
        EXPECT_EQ(hud.mScrollY, std::min(lowest, top)) << "step " << step;
    }
    EXPECT_EQ(hud.mScrollY, 0);
}

// A representative editing state: a running effect, a disabled one, one without a
// callback, and an expanded one with triggers and splines, the selection on a
// spline in edit mode.
TEST(HUDPictures, RepresentativeStateMatchesItsGolden) {
    hudtest::Assets assets("hud_golden");
    Script::ScriptEngine engine;
    hudtest::NullCallback callback;
    engine.addCallback("intro", &callback);
    engine.addCallback("tunnel", &callback);
    engine.addCallback("scene", &callback);
    addEffect(engine.effects, "intro", 0.0f, 12.0f);
    addEffect(engine.effects, "tunnel", 8.0f, 30.0f, false);
    // No callback was added under this name, which makes it the unbound effect of the picture.
    addEffect(engine.effects, "ghost", 20.0f, 26.5f);
    Script::Effect* scene = addEffect(engine.effects, "scene", 14.0f, 40.0f);
    Script::Trigger* flash = addTrigger(scene, "flash", "1.0", 2.0f, 4, 1.5f);
    flash->fired = 2;
    addTrigger(scene, "word", "hello", 9.0f);
    addSpline(scene, "zoom", "smooth", {{0.0f, 0.0f}, {4.0f, 2.0f}, {9.0f, -1.0f}, {16.0f, 0.5f}});
    addSpline(scene, "fade", "linear", {{0.0f, 0.0f}, {6.0f, 1.0f}, {20.0f, 1.0f}, {26.0f, 0.0f}});

    HUD hud(assets.archives);
    hud.setScriptEngine(&engine);
    hud.mEffectStatus[3].expanded = true;
    hud.mCurrentEffect = 3;
    // Row 0 is the effect and rows 1 and 2 are its triggers, so row 3 is the first spline, "zoom".
    hud.mCurrentRow = 3;
    // Return must come first: it turns edit mode on, and Right acts differently there than on a
    // row that is merely selected.
    hudtest::press(hud, HUDKeys::kReturn);
    hudtest::press(hud, HUDKeys::kRight);
    // The view is 5.5 to 45.5 s, so the end of "intro" is still visible, "ghost" and "scene" cover
    // the current time, and two of the four "flash" ticks are marked as fired.
    hudtest::sendTime(hud, 25.5f, 3.0f, 60.0f);
    // Written before the comparison, so the picture is there to look at whether or not the golden
    // matches.
    hudtest::writeCanvas(hud, "hud_golden_state");
    hudtest::expectMatchesGolden(hud, "hud_editing");
}

// A few states drawn with the font and logo the build generates, as the demo
// shows them; each is also written for a person to look at.
TEST(HUDPictures, AFewStatesWithTheBuildsFontMatchTheirGoldens) {
    hudtest::Assets assets("hud_look", hudtest::Assets::Generated());
    // Without the generated files the goldens could not match, so the test stops here with a
    // message that names the targets to build.
    ASSERT_TRUE(assets.fromBuild) << "the build's HUD font and logo are missing (targets hud_font, hud_logo)";
    Script::ScriptEngine engine;
    hudtest::NullCallback callback;
    // "ghost" is left out on purpose and is drawn as an effect without a callback.
    for (const char* name : {"intro", "tunnel", "scene", "credits"})
        engine.addCallback(name, &callback);
    addEffect(engine.effects, "intro", 0.0f, 12.0f);
    addEffect(engine.effects, "tunnel", 8.0f, 30.0f, false);
    addEffect(engine.effects, "ghost", 20.0f, 26.5f);
    Script::Effect* scene = addEffect(engine.effects, "scene", 14.0f, 40.0f);
    addTrigger(scene, "flash", "1.0", 2.0f, 4, 1.5f)->fired = 2;
    addTrigger(scene, "word", "hello, world", 9.0f);
    addSpline(scene, "zoom", "smooth", {{0.0f, 0.0f}, {4.0f, 2.0f}, {9.0f, -1.0f}, {16.0f, 0.5f}});
    addSpline(scene, "fade", "bezier", {{0.0f, 0.0f}, {6.0f, 1.0f}, {20.0f, 1.0f}, {26.0f, 0.0f}});
    addEffect(engine.effects, "credits", 38.0f, 60.0f);

    HUD hud(assets.archives);
    hud.setScriptEngine(&engine);
    // The three pictures come from one HUD and build on each other, so a key press added or
    // removed here changes all the later ones. This first one has every effect collapsed.
    hudtest::sendTime(hud, 25.5f, 3.0f, 59.94f);
    EXPECT_TRUE(hudtest::writeCanvas(hud, "hud_look_overview"));
    hudtest::expectMatchesGolden(hud, "hud_look_overview");

    hud.mCurrentEffect = 3;
    // Outside edit mode Right opens the selected effect, so Down can reach its first trigger,
    // "flash". After Return the same key acts inside the trigger.
    hudtest::press(hud, HUDKeys::kRight);
    hudtest::press(hud, HUDKeys::kDown);
    hudtest::press(hud, HUDKeys::kReturn);
    hudtest::press(hud, HUDKeys::kRight);
    EXPECT_TRUE(hudtest::writeCanvas(hud, "hud_look_trigger_edit"));
    hudtest::expectMatchesGolden(hud, "hud_look_trigger_edit");

    // Edit mode has to end before Down moves the selection again: from "flash" over "word" to the
    // spline "zoom".
    hudtest::press(hud, HUDKeys::kReturn);
    hudtest::press(hud, HUDKeys::kDown);
    hudtest::press(hud, HUDKeys::kDown);
    hudtest::press(hud, HUDKeys::kN, true);
    hudtest::press(hud, 'x');
    EXPECT_TRUE(hudtest::writeCanvas(hud, "hud_look_typing"));
    hudtest::expectMatchesGolden(hud, "hud_look_typing");
    hudtest::press(hud, HUDKeys::kReturn);
}
