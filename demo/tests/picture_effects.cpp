#include "greetings.h"
#include "havrune.h"
#include "yelvaran.h"

#include "letters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Greetings, TheTableHoldsTheSixteenNamesOfThePictureInRowOrder) {
    ASSERT_EQ(16u, greets.size());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Letters::kGreets[i], greets[i]) << i;
        // Getting its own index back for each name also rules out duplicates, as two equal names
        // could not both return their own row.
        EXPECT_EQ(i, Greetings::rowOf(greets[i])) << "every name is told apart";
    }
    EXPECT_EQ(-1, Greetings::rowOf(""));
    // The whole name has to match: a single trailing space is already an unknown name.
    EXPECT_EQ(-1, Greetings::rowOf(greets[3] + " "));
}

TEST(Greetings, TextPicksARowAndAnUnknownNameKeepsIt) {
    Greetings greetings;
    EXPECT_EQ(0.0f, greetings.rowOffset) << "row 0 until a text is named";
    greetings.executeTrigger(0, "text", greets[5]);
    // The offset is the row divided by 16, so row 5 starts at 0.3125.
    EXPECT_FLOAT_EQ(0.3125f, greetings.rowOffset);
    greetings.executeTrigger(0, "text", "nobody we know");
    EXPECT_FLOAT_EQ(0.3125f, greetings.rowOffset);
    greetings.executeTrigger(0, "Text", greets[1]);
    EXPECT_FLOAT_EQ(0.3125f, greetings.rowOffset);
    greetings.executeTrigger(0, "text", greets[15]);
    EXPECT_FLOAT_EQ(15.0f / 16.0f, greetings.rowOffset);
}

TEST(Greetings, TheTwoObjectsKeepTheirOwnRowsColoursAndPlaces) {
    Greetings first, second;
    EXPECT_EQ(1.0f, first.alpha);
    EXPECT_EQ(0.125f, first.size);
    first.executeTrigger(0, "text", greets[2]);
    first.executeTrigger(0, "r", "0.25");
    first.executeTrigger(0, "g", "0.5");
    first.executeTrigger(0, "b", "0.75");
    first.executeTrigger(0, "size", "0.05");
    // Spline values are divided by 10, while the numbers in the triggers above are taken as
    // written.
    first.updateSpline(0, "alpha", 4.0f);
    first.updateSpline(0, "posx", -6.0f);
    first.updateSpline(0, "posy", 3.0f);
    // Setting the second object last shows that its row does not reach the first, whose values are
    // checked afterwards.
    second.executeTrigger(0, "text", greets[9]);
    EXPECT_FLOAT_EQ(2.0f / 16.0f, first.rowOffset);
    EXPECT_FLOAT_EQ(9.0f / 16.0f, second.rowOffset);
    EXPECT_FLOAT_EQ(0.25f, first.red);
    EXPECT_FLOAT_EQ(0.5f, first.green);
    EXPECT_FLOAT_EQ(0.75f, first.blue);
    EXPECT_FLOAT_EQ(0.05f, first.size);
    EXPECT_FLOAT_EQ(0.4f, first.alpha);
    EXPECT_FLOAT_EQ(-0.6f, first.posx);
    EXPECT_FLOAT_EQ(0.3f, first.posy);
    EXPECT_EQ(1.0f, second.red + second.green + second.blue - 2.0f);
    EXPECT_EQ(1.0f, second.alpha);
    EXPECT_EQ(0.125f, second.size);
    EXPECT_EQ(0.0f, second.posx + second.posy);
}

TEST(Havrune, SlidesFromRightToLeftOverItsDuration) {
    // The argument is the elapsed fraction of the duration, and x = 5 - 10 x fraction.
    EXPECT_FLOAT_EQ(5.0f, Havrune::centreX(0.0f));
    EXPECT_FLOAT_EQ(0.0f, Havrune::centreX(0.5f));
    EXPECT_FLOAT_EQ(-5.0f, Havrune::centreX(1.0f));
}

TEST(Havrune, AJumpHopsHalfASineWaveTheOtherWayUp) {
    Havrune havrune;
    // Before any jump the jump time is 0: it hops up once at the start.
    EXPECT_FLOAT_EQ(2.0f * std::sin(1.0f), havrune.hop(1.0f));
    // 3.2 is past the phase limit of 3.141592, so the hop is held at 2 x sin(3.141592), about
    // 1.3e-6, within the tolerance.
    EXPECT_NEAR(0.0f, havrune.hop(3.2f), 2e-6f);
    // Each jump restarts the phase at its own time and flips the direction, so this one goes down
    // and the one at 8 goes up again.
    havrune.executeTrigger(3.0f, "jump", "");
    EXPECT_FLOAT_EQ(3.0f, havrune.jumpTime);
    for (float t : {3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 6.0f, 6.14f})
        EXPECT_FLOAT_EQ(-2.0f * std::sin(t - 3.0f), havrune.hop(t)) << t;
    // From a phase of 3.141592 on it rests there, almost at 0.
    for (float t : {6.15f, 7.0f, 30.0f})
        EXPECT_FLOAT_EQ(-2.0f * std::sin(3.141592f), havrune.hop(t)) << t;
    havrune.executeTrigger(8.0f, "jump", "");
    EXPECT_FLOAT_EQ(2.0f * std::sin(0.5f), havrune.hop(8.5f)) << "the next jump goes up";
}

TEST(Havrune, SpeedAndHeightShapeTheHop) {
    Havrune havrune;
    havrune.executeTrigger(0.0f, "jumpspeed", "2");
    havrune.executeTrigger(0.0f, "jumpheight", "0.5");
    havrune.executeTrigger(1.0f, "jump", "ignored");
    // Speed multiplies the time since the jump: (1.5 - 1) x 2 = 1. At t = 4 the phase would be 6
    // and is held at 3.141592, so a faster hop also ends sooner.
    EXPECT_FLOAT_EQ(-0.5f * std::sin(1.0f), havrune.hop(1.5f));
    EXPECT_FLOAT_EQ(-0.5f * std::sin(3.141592f), havrune.hop(4.0f));
    havrune.updateSpline(0, "alpha", 8.0f);
    havrune.updateSpline(0, "offset", -3.0f);
    havrune.updateSpline(0, "zoom", 12.0f);
    havrune.updateSpline(0, "Zoom", 50.0f);
    EXPECT_FLOAT_EQ(0.8f, havrune.alpha);
    EXPECT_FLOAT_EQ(-0.3f, havrune.offset);
    EXPECT_FLOAT_EQ(1.2f, havrune.zoom);
}

TEST(Havrune, ARestartHopsFromItsStartWithTheHeightAsSet) {
    Havrune havrune;
    havrune.executeTrigger(0.0f, "jump", "");
    havrune.resetTriggers();
    EXPECT_FLOAT_EQ(2.0f * std::sin(1.0f), havrune.hop(1.0f)) << "up, as before any jump";

    havrune.executeTrigger(0.0f, "jumpspeed", "1.5");
    havrune.executeTrigger(0.0f, "jumpheight", "-0.8");
    for (float t : {3.0f, 5.0f, 7.0f})
        havrune.executeTrigger(t, "jump", "");
    EXPECT_FLOAT_EQ(0.8f, havrune.jumpHeight);
    havrune.resetTriggers();
    EXPECT_EQ(0.0f, havrune.jumpTime);
    EXPECT_FLOAT_EQ(-0.8f * std::sin(1.5f), havrune.hop(1.0f)) << "down, as the height was set; speed kept";
}

TEST(Yelvaran, ChangeShowsTheLogoAndASeekBackTheGhost) {
    Yelvaran yelvaran;
    EXPECT_EQ(Yelvaran::kGhost, yelvaran.pictureIndex);
    EXPECT_EQ(0.0f, yelvaran.alpha);
    yelvaran.executeTrigger(0, "Change", "");
    EXPECT_EQ(Yelvaran::kGhost, yelvaran.pictureIndex);
    // Even the value "0" brings up the logo, so the trigger's value does not switch between the
    // pictures; only resetTriggers leads back to the ghost here.
    yelvaran.executeTrigger(0, "change", "0");
    EXPECT_EQ(Yelvaran::kLogo, yelvaran.pictureIndex);
    yelvaran.resetTriggers();
    EXPECT_EQ(Yelvaran::kGhost, yelvaran.pictureIndex);
    yelvaran.updateSpline(0, "alpha", 7.0f);
    EXPECT_FLOAT_EQ(0.7f, yelvaran.alpha);
}

} // namespace
