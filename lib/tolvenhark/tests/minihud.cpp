// The mini HUD: its 64 x 32 panel, the clock and rate texts, and repainting only
// for time updates.
#include "support_hud.h"
#include "tn_hudlayout.h"
#include "tn_minihud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using Tolvenhark::Events;
using Tolvenhark::HUDLayout;
using Tolvenhark::MiniHUD;

namespace {

// Counts repaints by overriding the virtual redraw and then passing the call on, so the canvas is
// still painted as usual. A call made inside the MiniHUD constructor would not be counted, because
// the override is not active until the base is built.
class CountingMiniHUD : public MiniHUD {
public:
    using MiniHUD::MiniHUD;
    void redraw() override {
        ++redraws;
        MiniHUD::redraw();
    }
    int redraws = 0;
};

// What the canvas holds after a repaint showing these two texts: the panel, then
// the texts as drawText puts them.
std::vector<std::uint32_t> expectedCanvas(MiniHUD& scratch, const std::string& clock,
                                          const std::string& rate) {
    // The second box starts at column 1 and is 63 wide, so it reaches the last column, 63, while
    // rows 0 and 31 and column 0 keep the border colour. The boxes come before the texts, which
    // would otherwise be painted over.
    scratch.drawBox(0, 0, 64, 32, 0xAA000000, false);
    scratch.drawBox(1, 1, 63, 30, 0xAA660000, false);
    scratch.drawText(clock, 3, 2, 0xFFFFFFFF, 64, false);
    scratch.drawText(rate, 3, 16, 0xFFFFFFFF, 64, false);
    // The pixels are copied out, so the result stays valid whatever is drawn on scratch later.
    return std::vector<std::uint32_t>(scratch.mData, scratch.mData + 64 * 32);
}

} // namespace

TEST(MiniHUDClock, FormatsMinutesSecondsAndTruncatedHundredths) {
    struct Case {
        float time;
        const char* text;
    };
    // Hundredths are cut, not rounded: 59.999 stays at 59.99 and does not roll over to the next
    // minute. At 3600.25 the minutes wrap to 00. A negative time puts its sign on each nonzero
    // field, so -1.5 gives -1 and -50.
    const Case cases[] = {
        {75.5f, "01:15.50"},  {3600.25f, "00:00.25"}, {59.999f, "00:59.99"}, {0.0f, "00:00.00"},
        {0.009f, "00:00.00"}, {61.0f, "01:01.00"},    {-1.5f, "00:-1.-50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUDLayout::miniClockText(c.time), c.text) << c.time;
    // Times beyond any integer still give a clock of two-digit fields.
    EXPECT_EQ(HUDLayout::miniClockText(1e30f).size(), 8u);
    EXPECT_EQ(HUDLayout::miniClockText(std::numeric_limits<float>::infinity()).size(), 8u);
}

TEST(MiniHUDCanvas, IsA64By32PanelWithoutARightBorder) {
    hudtest::Assets assets("minihud_panel");
    CountingMiniHUD hud(assets.archives);
    EXPECT_EQ(hud.mWidth, 64);
    EXPECT_EQ(hud.mHeight, 32);
    EXPECT_EQ(hud.mClipTop, 0);
    EXPECT_EQ(hud.mClipBottom, 32);
    EXPECT_TRUE(hud.mDirty);
    EXPECT_FALSE(hud.mVisible);
    EXPECT_EQ(hud.redraws, 0) << "nothing is drawn before the first time update";
    // A canvas that is still all zero also rules out painting in the constructor, which the redraw
    // counter cannot see.
    EXPECT_EQ(hudtest::countColour(hud, 0, 0, 64, 32, 0), 64 * 32);

    Events events;
    // The middle value is the start time. It is nonzero here to show that the clock prints 75.5 as
    // it is and does not subtract 3.
    events.append(Events::timeEntry(75.5f, 3.0f, 59.6f));
    hud.processEvents(events);
    EXPECT_EQ(hudtest::pixel(hud, 0, 5), 0xAA000000u);
    EXPECT_EQ(hudtest::pixel(hud, 5, 0), 0xAA000000u);
    EXPECT_EQ(hudtest::pixel(hud, 5, 31), 0xAA000000u);
    EXPECT_EQ(hudtest::pixel(hud, 1, 1), 0xAA660000u);
    EXPECT_EQ(hudtest::pixel(hud, 63, 30), 0xAA660000u) << "no border on the right";

    // The scratch HUD needs a folder name of its own: makeFolder empties an existing folder, so
    // reusing the name would delete the files of the first HUD.
    hudtest::Assets scratchAssets("minihud_scratch");
    MiniHUD scratch(scratchAssets.archives);
    const std::vector<std::uint32_t> expected = expectedCanvas(scratch, "01:15.50", "fps:60");
    EXPECT_TRUE(std::memcmp(hud.mData, expected.data(), expected.size() * 4) == 0)
        << "75.5 s at 59.6 frames per second shows 01:15.50 and fps:60";
}

TEST(MiniHUDEvents, RepaintsForTimeUpdatesOnly) {
    hudtest::Assets assets("minihud_events");
    CountingMiniHUD hud(assets.archives);
    // A new HUD is dirty already, so the flag is cleared first; otherwise the check below could
    // not tell whether the events set it.
    hud.mDirty = false;

    Events keys;
    keys.append(Events::keyEntry(true, 97, 0, false, false, false));
    keys.append(Events::keyEntry(false, 97, 0, false, false, false));
    keys.append(Events::quitEntry());
    hud.processEvents(keys);
    EXPECT_EQ(hud.redraws, 0);
    EXPECT_FALSE(hud.mDirty);
    EXPECT_EQ(hudtest::countColour(hud, 0, 0, 64, 32, 0), 64 * 32);

    // Each time entry repaints by itself, even within one batch, which gives 2 redraws. The fields
    // keep the values of the last one.
    Events times;
    times.append(Events::timeEntry(1.0f, 0.0f, 30.0f));
    times.append(Events::keyEntry(true, 97, 0, false, false, false));
    times.append(Events::timeEntry(2.5f, 4.0f, 50.0f));
    hud.processEvents(times);
    EXPECT_EQ(hud.redraws, 2);
    EXPECT_TRUE(hud.mDirty);
    EXPECT_FLOAT_EQ(hud.mTime, 2.5f);
    EXPECT_FLOAT_EQ(hud.mStartTime, 4.0f);
    EXPECT_FLOAT_EQ(hud.mFps, 50.0f);
}

TEST(MiniHUDEvents, LongRatesStayInsideTheCanvas) {
    hudtest::Assets assets("minihud_long");
    MiniHUD hud(assets.archives);
    Events events;
    events.append(Events::timeEntry(1e30f, 0.0f, 3e38f));
    hud.processEvents(events);
    EXPECT_EQ(hudtest::pixel(hud, 1, 1), 0xAA660000u);
    // Rows lie directly after one another in memory, so text running past the right edge would
    // show up at the left of the next row. Comparing the whole canvas catches that wherever it
    // happens.
    hudtest::expectMatchesGolden(hud, "minihud_long_rate");
}

// A state drawn with the font the build generates, as the demo shows it; also
// written for a person to look at.
TEST(MiniHUDPictures, AStateWithTheBuildsFontMatchesItsGolden) {
    hudtest::Assets assets("minihud_look", hudtest::Assets::Generated());
    // Stops here when the block font was used instead, as the golden shows the build's font and
    // the comparison would only report a misleading difference.
    ASSERT_TRUE(assets.fromBuild) << "the build's HUD font and logo are missing (targets hud_font, hud_logo)";
    MiniHUD hud(assets.archives);
    Events events;
    events.append(Events::timeEntry(75.5f, 0.0f, 59.6f));
    hud.processEvents(events);
    // Written before the comparison, so the picture exists even when the golden does not match.
    EXPECT_TRUE(hudtest::writeCanvas(hud, "minihud_look"));
    hudtest::expectMatchesGolden(hud, "minihud_look");
}
