// The editing HUD's keys, driven through processEvents with synthetic key events,
// checked on the timeline afterwards.
#include "support_hud.h"
#include "support_hudscript.h"
#include "tn_hud.h"
#include "tn_hudkeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;
using Tolvenhark::Events;
using Tolvenhark::HUD;
using Tolvenhark::HUDKeys;

namespace {

const int kShift = 304; // SDLK_LSHIFT: a modifier on its own

// One key press as the tests write it: the key code and whether Ctrl is held.
struct Key {
    int sym;
    bool ctrl;
};
Key plain(int sym) {
    return {sym, false};
}
Key ctrl(int sym) {
    return {sym, true};
}

// The engine is declared before the HUD that is given its address, so it is destroyed after it.
// The constructor does not connect the two: tests first fill the engine, then call attach(), and
// one test leaves the HUD without an engine.
class HUDKeysTest : public ::testing::Test {
protected:
    HUDKeysTest() : assets("fixture"), hud(assets.archives) {}

    // Connects the engine and then sends one time event, because new effects and triggers take
    // their start from the HUD's current time.
    void attach(float time = 5.0f) {
        hud.setScriptEngine(&engine);
        hudtest::sendTime(hud, time);
    }
    // Sends the keys one after another. Selection, edit mode and typing state stay in the HUD
    // between calls, so each call continues where the last one ended.
    void type(std::initializer_list<Key> keys) {
        for (const Key& k : keys)
            hudtest::press(hud, k.sym, k.ctrl);
    }
    // Seconds covered by one pixel, the unit in which edit mode moves things. It is read from the
    // HUD because it depends on the visible span; at the initial 40 seconds it is about 0.1.
    float tpp() const { return hud.getTimePerPixel(); }

    hudtest::Assets assets;
    Script::ScriptEngine engine;
    HUD hud;
};

// Joins the effect names in list order, so that one comparison checks both the order and the
// number of effects.
std::string names(const Script::ScriptEngine& engine) {
    std::string all;
    for (const Script::Effect* e : engine.effects)
        all += (all.empty() ? "" : ",") + e->name;
    return all;
}

} // namespace

TEST_F(HUDKeysTest, TypingANameAppendsCharactersBehindTheMark) {
    addEffect(engine.effects, "new", 0.0f, 10.0f);
    attach();
    type({ctrl(HUDKeys::kN)});
    // The HUD edits the object's own string through this pointer. The mark is really part of the
    // name while typing lasts, and Return has to take it out again.
    ASSERT_EQ(hud.mEditString, &engine.effects[0]->name);
    EXPECT_EQ(engine.effects[0]->name, "new|");
    type({plain('a')});
    EXPECT_EQ(engine.effects[0]->name, "newa|");
    // Ctrl+F2 would normally create an effect. While mEditString is set the text takes every key
    // first, so the number of effects must stay at 1.
    type({plain(kShift), plain(HUDKeys::kUp), plain(HUDKeys::kDelete), ctrl(HUDKeys::kF2)});
    EXPECT_EQ(engine.effects[0]->name, "newa|") << "modifiers and editing keys type nothing";
    EXPECT_EQ(engine.effects.size(), 1u) << "every key goes to the text";
    type({plain('b'), plain('c'), plain(HUDKeys::kReturn)});
    EXPECT_EQ(engine.effects[0]->name, "newabc");
    EXPECT_EQ(hud.mEditString, nullptr);
    EXPECT_FALSE(hud.mEditMode) << "the Return that ends typing toggles nothing";
}

TEST_F(HUDKeysTest, BackspaceRemovesTheCharacterBeforeTheMark) {
    addEffect(engine.effects, "new", 0.0f, 10.0f);
    attach();
    type({ctrl(HUDKeys::kN), plain(HUDKeys::kBackspace)});
    EXPECT_EQ(engine.effects[0]->name, "ne|");
    // Two presses empty the name; the third finds only the mark and must leave it there.
    type({plain(HUDKeys::kBackspace), plain(HUDKeys::kBackspace), plain(HUDKeys::kBackspace)});
    EXPECT_EQ(engine.effects[0]->name, "|") << "an empty name keeps its mark";
    type({plain(' '), plain('z'), plain('0'), plain(HUDKeys::kReturn)});
    EXPECT_EQ(engine.effects[0]->name, " z0");
}

TEST_F(HUDKeysTest, TriggerNamesAndValuesAndSplineNamesAreTypedToo) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    Script::Trigger* trigger = addTrigger(effect, "word", "hi", 1.0f);
    Script::Spline* spline = addSpline(effect, "alpha", "linear", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    attach();
    // Right expands the effect, Down goes to row 1. Rows count from the effect itself at 0,
    // followed by its triggers and then its splines, so the spline here is row 2.
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown), ctrl(HUDKeys::kV), plain('x'),
          plain(HUDKeys::kReturn)});
    EXPECT_EQ(trigger->value, "hix");
    type({ctrl(HUDKeys::kN), plain('s'), plain(HUDKeys::kReturn)});
    EXPECT_EQ(trigger->name, "words");
    type({plain(HUDKeys::kDown), ctrl(HUDKeys::kV)});
    EXPECT_EQ(hud.mEditString, nullptr) << "V types only on a trigger row";
    type({ctrl(HUDKeys::kN), plain('2'), plain(HUDKeys::kReturn)});
    EXPECT_EQ(spline->name, "alpha2");
}

TEST_F(HUDKeysTest, NewEffectsStartAtTheCurrentTimeDisabledAndSelected) {
    addEffect(engine.effects, "a", 0.0f, 10.0f);
    addEffect(engine.effects, "b", 10.0f, 20.0f);
    attach(33.25f);
    // Down selects b. A new effect goes in front of the selected one and becomes the selection
    // itself, which is why it ends up at index 1, with an end 10 seconds after its start.
    type({plain(HUDKeys::kDown), ctrl(HUDKeys::kF2)});
    ASSERT_EQ(engine.effects.size(), 3u);
    EXPECT_EQ(names(engine), "a,new,b");
    const Script::Effect* created = engine.effects[1];
    EXPECT_FLOAT_EQ(created->start, 33.25f);
    EXPECT_FLOAT_EQ(created->end, 43.25f);
    EXPECT_FALSE(created->enabled);
    EXPECT_EQ(hud.mCurrentEffect, 1);
    EXPECT_EQ(hud.mCurrentRow, 0);
    // mEffectStatus runs parallel to the effects, one entry for each, so an insertion has to
    // happen at the same index in both.
    ASSERT_EQ(hud.mEffectStatus.size(), 3u);
    EXPECT_FALSE(hud.mEffectStatus[1].expanded);
    // Does the same as Ctrl+F2; the selected effect is now the first new one, so the second lands
    // in front of it.
    type({ctrl(HUDKeys::kInsert)});
    EXPECT_EQ(names(engine), "a,new,new,b");
    EXPECT_FLOAT_EQ(engine.endTime, 0.0f) << "edits never move the end of the timeline";
}

TEST_F(HUDKeysTest, NewTriggersGoBeforeTheSelectedOne) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 50.0f, 70.0f);
    attach(40.0f);
    type({ctrl(HUDKeys::kF3)});
    ASSERT_EQ(effect->triggers.size(), 1u);
    // Trigger times count from the start of their effect. At time 40 the difference to 50 would be
    // -10, which is raised to 0; at 55.5 below it is 5.5.
    EXPECT_FLOAT_EQ(effect->triggers[0]->start, 0.0f) << "before the effect's start: 0";
    EXPECT_TRUE(hud.mEffectStatus[0].expanded);
    EXPECT_EQ(hud.mCurrentRow, 0);

    effect->triggers[0]->name = "first";
    hudtest::sendTime(hud, 55.5f);
    type({plain(HUDKeys::kDown), ctrl(HUDKeys::kF3)});
    ASSERT_EQ(effect->triggers.size(), 2u);
    EXPECT_EQ(effect->triggers[0]->name, "new");
    EXPECT_FLOAT_EQ(effect->triggers[0]->start, 5.5f);
    // What stays is the row number, not the object: row 1 was "first" and is now the new trigger
    // in front of it.
    EXPECT_EQ(hud.mCurrentRow, 1) << "the selection stays where it was";

    addSpline(effect, "s", "linear", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    effect->triggers[0]->name = "second";
    // Two triggers fill rows 1 and 2, so two steps down from row 1 reach the spline on row 3.
    // There is no selected trigger to insert before, and the last one takes that role.
    type({plain(HUDKeys::kDown), plain(HUDKeys::kDown), ctrl(HUDKeys::kF3)});
    ASSERT_EQ(hud.mCurrentRow, 3);
    ASSERT_EQ(effect->triggers.size(), 3u);
    EXPECT_EQ(effect->triggers[1]->name, "new") << "from a spline row: before the last trigger";
    EXPECT_EQ(effect->triggers[2]->name, "first");
}

TEST_F(HUDKeysTest, NewSplinesSpanTheEffect) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 10.0f, 20.0f);
    attach();
    // The three keys lie at the start, middle and end of the effect, in times relative to it: a
    // length of 10 gives 0, 5 and 10.
    type({ctrl(HUDKeys::kF4)});
    ASSERT_EQ(effect->splines.size(), 1u);
    const Script::Spline* spline = effect->splines[0];
    EXPECT_EQ(spline->name, "new");
    EXPECT_EQ(spline->type, "smooth");
    EXPECT_FLOAT_EQ(spline->timescale, 1.0f);
    EXPECT_FLOAT_EQ(spline->valuescale, 1.0f);
    EXPECT_FLOAT_EQ(spline->timeoffset, 0.0f);
    EXPECT_FLOAT_EQ(spline->valueoffset, 0.0f);
    ASSERT_EQ(spline->keys.size(), 3u);
    const float expected[3][2] = {{0.0f, 0.0f}, {5.0f, 1.0f}, {10.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(spline->keys[i]->time, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(spline->keys[i]->value, expected[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(spline->maxValue, 1.0f) << "recalculated";
    EXPECT_TRUE(hud.mEffectStatus[0].expanded);
}

TEST_F(HUDKeysTest, DeleteRemovesTheSelectedObject) {
    Script::Effect* first = addEffect(engine.effects, "a", 0.0f, 10.0f);
    addEffect(engine.effects, "b", 0.0f, 10.0f);
    addTrigger(first, "t1", "", 0.0f);
    addTrigger(first, "t2", "", 1.0f);
    Script::Spline* five = addSpline(first, "five", "linear", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    addSpline(first, "three", "linear", {{0, 0}, {1, 1}, {2, 0}});
    attach();
    // Rows of the first effect: 0 the effect, 1 and 2 its triggers, 3 the spline with five keys, 4
    // the one with three. Row 3 is the starting point for the deletions that follow.
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown), plain(HUDKeys::kDown), plain(HUDKeys::kDown)});
    ASSERT_EQ(hud.mCurrentRow, 3);
    type({plain(HUDKeys::kReturn), plain(HUDKeys::kReturn)}); // key 0 selected, edit mode off again
    // Outside edit mode, Ctrl+Delete shortens a spline of more than three keys by its last key;
    // with three left it removes the whole spline. Five keys therefore take three presses.
    type({ctrl(HUDKeys::kDelete)});
    ASSERT_EQ(five->keys.size(), 4u);
    EXPECT_FLOAT_EQ(five->keys.back()->time, 3.0f) << "the fifth key goes, whichever is selected";
    type({ctrl(HUDKeys::kDelete)});
    ASSERT_EQ(first->splines.size(), 2u) << "three keys left: the next delete takes the spline";
    type({ctrl(HUDKeys::kDelete)});
    ASSERT_EQ(first->splines.size(), 1u);
    EXPECT_EQ(first->splines[0]->name, "three");
    // The row number is kept as long as it is valid, so the next spline slides under the
    // selection.
    EXPECT_EQ(hud.mCurrentRow, 3);

    // This spline has just three keys and goes at once. Row 3 no longer exists, and the selection
    // falls back to row 2, the last trigger.
    type({ctrl(HUDKeys::kDelete)});
    EXPECT_TRUE(first->splines.empty());
    EXPECT_EQ(hud.mCurrentRow, 2) << "the row past the last one moves up";
    type({ctrl(HUDKeys::kDelete)});
    ASSERT_EQ(first->triggers.size(), 1u);
    EXPECT_EQ(first->triggers[0]->name, "t1");
    EXPECT_EQ(hud.mCurrentRow, 1);

    // Left collapses the first effect and returns to its own row, so Down goes straight to the
    // second effect.
    type({plain(HUDKeys::kLeft), plain(HUDKeys::kDown), ctrl(HUDKeys::kDelete)});
    EXPECT_EQ(names(engine), "a");
    EXPECT_EQ(hud.mCurrentEffect, 0) << "the last effect gone: the one before is selected";
    EXPECT_EQ(hud.mEffectStatus.size(), 1u);
    // The remaining effect goes together with the trigger it still has. With an empty list the
    // selection rests at 0, which is then no valid index.
    type({ctrl(HUDKeys::kDelete)});
    EXPECT_TRUE(engine.effects.empty());
    EXPECT_EQ(hud.mCurrentEffect, 0);
    EXPECT_TRUE(hud.mEffectStatus.empty());
}

TEST_F(HUDKeysTest, CtrlTStepsTheSplineType) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    Script::Spline* spline = addSpline(effect, "s", "bezier", {{0, 0}, {1, 1}, {2, 0}});
    attach();
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown)});
    // The cycle is smooth, square, linear, bezier and back to smooth. Starting from bezier, five
    // presses go round once and one step further.
    const char* steps[] = {"smooth", "square", "linear", "bezier", "smooth"};
    for (const char* expected : steps) {
        type({ctrl(HUDKeys::kT)});
        EXPECT_EQ(spline->type, expected);
    }
    EXPECT_FLOAT_EQ(spline->keys[1]->tangent, 0.0f) << "recalculated as smooth";
    // A type outside the cycle has no successor and is left as it is.
    spline->type = "";
    type({ctrl(HUDKeys::kT)});
    EXPECT_EQ(spline->type, "");
    type({plain(HUDKeys::kUp), ctrl(HUDKeys::kT)});
    EXPECT_EQ(spline->type, "") << "T acts on spline rows only";
}

TEST_F(HUDKeysTest, CtrlOAndCtrlUpDownActOnEffectRowsOnly) {
    Script::Effect* a = addEffect(engine.effects, "a", 0.0f, 10.0f);
    Script::Effect* b = addEffect(engine.effects, "b", 0.0f, 10.0f);
    addEffect(engine.effects, "c", 0.0f, 10.0f);
    addTrigger(b, "t", "", 0.0f);
    attach();
    type({ctrl(HUDKeys::kO)});
    EXPECT_FALSE(a->enabled);
    type({ctrl(HUDKeys::kO)});
    EXPECT_TRUE(a->enabled);

    // Ctrl+Up does two things: it swaps if it can, and then it moves the selection like a plain
    // Up. On the first effect neither has any effect.
    type({ctrl(HUDKeys::kUp)});
    EXPECT_EQ(names(engine), "a,b,c") << "the first effect cannot move up";
    EXPECT_EQ(hud.mCurrentEffect, 0);

    type({plain(HUDKeys::kDown), plain(HUDKeys::kRight), plain(HUDKeys::kDown)});
    ASSERT_EQ(hud.mCurrentRow, 1);
    // On a trigger row the swap is skipped but the navigation is not: the selection goes from row
    // 1 to the effect's own row 0.
    type({ctrl(HUDKeys::kO), ctrl(HUDKeys::kUp)});
    EXPECT_TRUE(b->enabled) << "O on a trigger row does nothing";
    EXPECT_EQ(names(engine), "a,b,c");
    EXPECT_EQ(hud.mCurrentRow, 0) << "but Up still navigates";

    // Ctrl+Up swaps b upward and then follows it; b is expanded, so the selection
    // lands on its last row.
    type({ctrl(HUDKeys::kUp)});
    // The swap leaves the selection at index 1, now a; the Up that follows steps to index 0, where
    // b now is.
    EXPECT_EQ(names(engine), "b,a,c");
    EXPECT_EQ(hud.mCurrentEffect, 0);
    EXPECT_EQ(hud.mCurrentRow, 1);
    EXPECT_TRUE(hud.mEffectStatus[0].expanded) << "the status moves with its effect";
    EXPECT_FALSE(hud.mEffectStatus[1].expanded);

    // Left first collapses b. After the swap index 0 holds a, which is collapsed too, so Down
    // steps over it to b at index 1.
    type({plain(HUDKeys::kLeft), ctrl(HUDKeys::kDown)});
    EXPECT_EQ(names(engine), "a,b,c");
    EXPECT_EQ(hud.mCurrentEffect, 1) << "swapped down, then Down selects the moved effect";
    type({plain(HUDKeys::kDown), ctrl(HUDKeys::kDown)});
    EXPECT_EQ(names(engine), "a,b,c") << "the last effect cannot move down";
}

TEST_F(HUDKeysTest, NavigationStopsAtTheEndsOfTheList) {
    Script::Effect* a = addEffect(engine.effects, "a", 0.0f, 10.0f);
    Script::Effect* b = addEffect(engine.effects, "b", 0.0f, 10.0f);
    addTrigger(a, "t", "", 0.0f);
    addTrigger(b, "t", "", 0.0f);
    addSpline(b, "s", "linear", {{0, 0}, {1, 1}});
    attach();
    // One key and the effect and row that must be selected after it. The steps share one HUD: each
    // starts from the selection and the expanded states that the steps before it left.
    struct Step {
        Key key;
        int effect;
        int row;
    };
    const Step steps[] = {
        {plain(HUDKeys::kUp), 0, 0},    // nothing above the first row
        {plain(HUDKeys::kDown), 1, 0},  // a is collapsed: straight to b
        {plain(HUDKeys::kRight), 1, 0}, // expanding keeps the row
        {plain(HUDKeys::kDown), 1, 1},  {plain(HUDKeys::kDown), 1, 2},
        {plain(HUDKeys::kDown), 1, 2}, // the last row of the last effect
        {plain(HUDKeys::kUp), 1, 1},    {plain(HUDKeys::kUp), 1, 0},
        {plain(HUDKeys::kUp), 0, 0}, // a is collapsed: its effect row
        {plain(HUDKeys::kRight), 0, 0}, {plain(HUDKeys::kDown), 0, 1},
        {plain(HUDKeys::kDown), 1, 0},  {plain(HUDKeys::kUp), 0, 1}, // a is expanded: its last row
        {plain(HUDKeys::kLeft), 0, 0},                               // collapsing returns to the effect row
        {ctrl(HUDKeys::kDown), 0, 1}, // swaps a below b, then Down enters the expanded b
    };
    int index = 0;
    // The running index in the messages tells which step failed, since many steps repeat the same
    // key.
    for (const Step& s : steps) {
        type({s.key});
        EXPECT_EQ(hud.mCurrentEffect, s.effect) << "step " << index;
        EXPECT_EQ(hud.mCurrentRow, s.row) << "step " << index;
        ++index;
    }
    // Only the final Ctrl+Down changes the order. As b is expanded and now at index 0, its Down
    // enters b and does not reach the moved a, unlike in a list of collapsed effects.
    EXPECT_EQ(names(engine), "b,a");
}

TEST_F(HUDKeysTest, ZoomKeysChangeTheSpanInFiveSecondSteps) {
    attach();
    struct Case {
        float span;
        int sym;
        float expected;
    };
    // Plus takes 5 seconds off, but only if something above 0 remains: 7 becomes 2, while 5 and 2
    // stay. Minus adds 5. A span of 0 or less would leave no time for a pixel to cover.
    const Case cases[] = {
        {10.0f, HUDKeys::kKeypadPlus, 5.0f},  {5.0f, HUDKeys::kKeypadPlus, 5.0f},
        {5.0f, HUDKeys::kKeypadMinus, 10.0f}, {7.0f, HUDKeys::kKeypadPlus, 2.0f},
        {2.0f, HUDKeys::kKeypadPlus, 2.0f},
    };
    for (const Case& c : cases) {
        hud.mTimeSpan = c.span;
        type({plain(c.sym)});
        EXPECT_FLOAT_EQ(hud.mTimeSpan, c.expected) << c.span;
    }
    hud.mTimeSpan = 40.0f;
    type({plain(HUDKeys::kReturn), plain(HUDKeys::kKeypadMinus)});
    EXPECT_FLOAT_EQ(hud.mTimeSpan, 45.0f) << "zoom acts in edit mode too";
}

TEST_F(HUDKeysTest, EditModeMovesTheEdgesOfAnEffect) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    attach();
    // Taken once, before any key: the span does not change in this test, so the step stays the
    // same.
    const float step = tpp();
    type({plain(HUDKeys::kReturn)});
    ASSERT_TRUE(hud.mEditMode);
    // On an effect row, key 0 is the start, key 1 the whole effect and key 2 the end. This move
    // would put the start at -step, so it is refused.
    type({ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(effect->start, 0.0f) << "the start stops at 0";
    type({ctrl(HUDKeys::kRight)});
    EXPECT_FLOAT_EQ(effect->start, step);
    // Key 1 moves both edges by one step, which keeps the length: the start goes from 1 to 2 steps
    // and the end from 10 to 10 + step.
    type({plain(HUDKeys::kRight), ctrl(HUDKeys::kRight)});
    EXPECT_EQ(hud.mCurrentKey, 1);
    EXPECT_FLOAT_EQ(effect->start, 2 * step);
    EXPECT_FLOAT_EQ(effect->end, 10.0f + step);
    // The second Right has no further key to go to and stays on 2, so Ctrl+Left brings only the
    // end back to 10.
    type({plain(HUDKeys::kRight), plain(HUDKeys::kRight), ctrl(HUDKeys::kLeft)});
    EXPECT_EQ(hud.mCurrentKey, 2) << "three keys on an effect row";
    EXPECT_FLOAT_EQ(effect->end, 10.0f);
    type({plain(HUDKeys::kInsert), plain(HUDKeys::kDelete), ctrl(HUDKeys::kDelete)});
    EXPECT_EQ(engine.effects.size(), 1u) << "Insert and Delete do nothing in edit mode";
    type({plain(HUDKeys::kUp), plain(HUDKeys::kDown), ctrl(HUDKeys::kN)});
    EXPECT_EQ(hud.mEditString, nullptr);

    // The end cannot pass the start, nor the start the end.
    effect->start = 5.0f;
    // The gap is half a step, so a full step from either side would cross: the end would land at 5
    // - step / 2, or the start at 5 + step. Both moves are refused and not shortened to fit.
    effect->end = 5.0f + step / 2;
    type({ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(effect->end, 5.0f + step / 2);
    type({plain(HUDKeys::kLeft), plain(HUDKeys::kLeft), ctrl(HUDKeys::kRight)});
    EXPECT_EQ(hud.mCurrentKey, 0);
    EXPECT_FLOAT_EQ(effect->start, 5.0f);
    type({plain(HUDKeys::kReturn)});
    EXPECT_FALSE(hud.mEditMode);
    EXPECT_EQ(hud.mCurrentKey, 0);
}

TEST_F(HUDKeysTest, EditModeMovesAndAddsTriggerRepetitions) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    Script::Trigger* trigger = addTrigger(effect, "t", "", 2.0f);
    attach();
    // On a trigger row the keys are the repetitions, numbered from 0, so a trigger with repeat 1
    // has only key 0.
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown), plain(HUDKeys::kReturn), plain(HUDKeys::kRight)});
    EXPECT_EQ(hud.mCurrentKey, 0) << "one repetition: nothing to the right";
    type({plain(HUDKeys::kInsert)});
    EXPECT_EQ(trigger->repeat, 2);
    // Five pixels, with 40 seconds spread over 398 of them: about 0.5 seconds.
    EXPECT_FLOAT_EQ(trigger->delay, 5.0f * 40.0f / 398.0f);
    type({plain(HUDKeys::kInsert)});
    EXPECT_EQ(trigger->repeat, 3);
    EXPECT_FLOAT_EQ(trigger->delay, 5.0f * 40.0f / 398.0f) << "only the second repetition sets the delay";

    const float step = tpp();
    // Key 0 is the first repetition, so moving it moves the start of the trigger; the delay is not
    // touched.
    type({ctrl(HUDKeys::kRight)});
    EXPECT_FLOAT_EQ(trigger->start, 2.0f + step);
    type({ctrl(HUDKeys::kLeft), ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(trigger->start, 2.0f - step);
    type({plain(HUDKeys::kRight), plain(HUDKeys::kRight), plain(HUDKeys::kRight)});
    EXPECT_EQ(hud.mCurrentKey, 2);
    type({ctrl(HUDKeys::kRight)});
    // Repetition 2 lies at start + 2 * delay. To move it by one pixel, the delay may change by
    // only half a step: from 5 to 5.5 steps.
    EXPECT_FLOAT_EQ(trigger->delay, 5.0f * step + step / 2);
    // The third repetition is 11 steps behind the first. Ten presses bring it down to 1 step, a
    // delay of half a step, and the other ten must change nothing.
    for (int i = 0; i < 20; ++i)
        type({ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(trigger->delay, step / 2) << "the third stays one pixel after the first";

    type({plain(HUDKeys::kDelete)});
    EXPECT_EQ(trigger->repeat, 2);
    EXPECT_EQ(hud.mCurrentKey, 1) << "the selection follows the last repetition";
    // The first Delete goes from 2 repetitions to 1; the second is refused, so edit mode can never
    // remove the trigger itself.
    type({plain(HUDKeys::kDelete), plain(HUDKeys::kDelete)});
    EXPECT_EQ(trigger->repeat, 1);
    EXPECT_EQ(hud.mCurrentKey, 0);
    EXPECT_EQ(effect->triggers.size(), 1u);
}

// Every repetition can fall due in one frame, and a saved timeline must load
// again: the keys that add repetitions stop at the loader's bounds.
TEST_F(HUDKeysTest, RepetitionsStopAtTheBoundsALoadKeeps) {
    const int most = Script::LoadXML::kMaxRepeat;
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    Script::Trigger* trigger = addTrigger(effect, "t", "", 2.0f, most, 0.0f);
    attach();
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown), plain(HUDKeys::kReturn), plain(HUDKeys::kInsert)});
    EXPECT_EQ(trigger->repeat, most) << "one trigger at its limit";

    trigger->repeat = most - 1;
    addTrigger(addEffect(effect->children, "inner", 0.0f, 1.0f), "n", "", 0.0f, 1, 0.0f);
    type({plain(HUDKeys::kInsert)});
    EXPECT_EQ(trigger->repeat, most - 1) << "the timeline at its limit, a nested trigger included";
    type({plain(HUDKeys::kReturn), ctrl(HUDKeys::kF3)});
    EXPECT_EQ(effect->triggers.size(), 1u) << "no new trigger either";

    type({plain(HUDKeys::kReturn), plain(HUDKeys::kDelete)});
    ASSERT_EQ(trigger->repeat, most - 2);
    type({plain(HUDKeys::kInsert)});
    EXPECT_EQ(trigger->repeat, most - 1) << "room again once a repetition is taken away";
    Script::ScriptEngine loaded;
    const std::string text = Script::SaveXML().saveMem(engine);
    EXPECT_TRUE(Script::LoadXML().loadMem(text.data(), static_cast<long>(text.size()), loaded));
}

TEST_F(HUDKeysTest, EditModeMovesSplineKeysBetweenTheirNeighbours) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    // The last two keys are 0.05 seconds apart, less than one step of about 0.1, so neither can
    // move towards the other.
    Script::Spline* spline = addSpline(effect, "s", "linear", {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.05f, 0.0f}});
    attach();
    const float step = tpp();
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown), plain(HUDKeys::kReturn)});
    type({ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(spline->keys[0]->time, 0.0f) << "no key before the effect's start";
    // Up and Down change the value by 1 each: 1, 2, 3 and back to 2.
    type({plain(HUDKeys::kRight), ctrl(HUDKeys::kUp), ctrl(HUDKeys::kUp), ctrl(HUDKeys::kDown)});
    EXPECT_FLOAT_EQ(spline->keys[1]->value, 2.0f);
    EXPECT_FLOAT_EQ(spline->maxValue, 2.0f) << "recalculated after every key";
    type({ctrl(HUDKeys::kRight)});
    EXPECT_FLOAT_EQ(spline->keys[1]->time, 1.0f) << "it would pass the next key";
    EXPECT_EQ(hud.mCurrentKey, 2) << "so the next key is selected instead";
    // Works the same in the other direction: 1.05 - step would lie before the key at 1, so the
    // time stays and the selection jumps back to that key.
    type({ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(spline->keys[2]->time, 1.05f);
    EXPECT_EQ(hud.mCurrentKey, 1);
    type({ctrl(HUDKeys::kLeft)});
    EXPECT_FLOAT_EQ(spline->keys[1]->time, 1.0f - step);

    // Between two keys, Insert takes the middle of their times and the value the curve has there,
    // so a linear spline keeps its shape. The new key becomes the selected one.
    type({plain(HUDKeys::kInsert)});
    ASSERT_EQ(spline->keys.size(), 4u);
    EXPECT_EQ(hud.mCurrentKey, 2);
    EXPECT_FLOAT_EQ(spline->keys[2]->time, (1.0f - step + 1.05f) / 2.0f);
    EXPECT_FLOAT_EQ(spline->keys[2]->value, spline->getSplineValue(spline->keys[2]->time));
    // Right selects the last key, where there is no neighbour to take a middle with. The new key
    // goes 5 pixels further on and has the value 0 of the key before it.
    type({plain(HUDKeys::kRight), plain(HUDKeys::kInsert)});
    ASSERT_EQ(spline->keys.size(), 5u);
    EXPECT_FLOAT_EQ(spline->keys[4]->time, 1.05f + 5.0f * step) << "after the last: five pixels on";
    EXPECT_FLOAT_EQ(spline->keys[4]->value, 0.0f);
    // Five keys go down to two with three presses; the fourth is refused.
    type(
        {plain(HUDKeys::kDelete), plain(HUDKeys::kDelete), plain(HUDKeys::kDelete), plain(HUDKeys::kDelete)});
    EXPECT_EQ(spline->keys.size(), 2u) << "two keys stay";
}

TEST_F(HUDKeysTest, KeysThatWouldDivideByAZeroScaleDoNothing) {
    Script::Effect* effect = addEffect(engine.effects, "fx", 0.0f, 10.0f);
    Script::Spline* spline = addSpline(effect, "s", "linear", {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    // Moving a key by a pixel or a value step means dividing by these scales to get back to the
    // spline's own units. With 0 that would give infinity or NaN, which would then spread through
    // the recalculated spline.
    spline->timescale = 0.0f;
    spline->valuescale = 0.0f;
    attach();
    type({plain(HUDKeys::kRight), plain(HUDKeys::kDown), plain(HUDKeys::kReturn), plain(HUDKeys::kRight)});
    type({ctrl(HUDKeys::kLeft), ctrl(HUDKeys::kRight), ctrl(HUDKeys::kUp), ctrl(HUDKeys::kDown)});
    EXPECT_FLOAT_EQ(spline->keys[1]->time, 1.0f);
    EXPECT_FLOAT_EQ(spline->keys[1]->value, 1.0f);
    // A refused move because of a zero scale does not pass the selection on to a neighbour, unlike
    // a move that would cross one.
    EXPECT_EQ(hud.mCurrentKey, 1);
    for (const Script::Spline::Key* key : spline->keys)
        EXPECT_TRUE(std::isfinite(key->time) && std::isfinite(key->value));
}

TEST_F(HUDKeysTest, AnEmptyTimelineTakesOnlyReturnNewEffectsAndZoom) {
    attach();
    // These keys act on a selected object. The selection index is 0 here although there is no
    // effect 0, so they must look at the list before they use it.
    type({plain(HUDKeys::kDown), plain(HUDKeys::kRight), ctrl(HUDKeys::kF3), ctrl(HUDKeys::kF4),
          ctrl(HUDKeys::kDelete), ctrl(HUDKeys::kN), ctrl(HUDKeys::kO)});
    EXPECT_TRUE(engine.effects.empty());
    EXPECT_EQ(hud.mEditString, nullptr);
    // Return may still switch edit mode on, but the move and the Insert inside it find nothing to
    // work on.
    type({plain(HUDKeys::kReturn), ctrl(HUDKeys::kLeft), plain(HUDKeys::kInsert)});
    EXPECT_TRUE(hud.mEditMode);
    // Edit mode has to be left first, since new effects are made outside it. Plus then takes the
    // span from 40 to 35 before the effect is created.
    type({plain(HUDKeys::kReturn), plain(HUDKeys::kKeypadPlus), ctrl(HUDKeys::kF2)});
    EXPECT_FLOAT_EQ(hud.mTimeSpan, 35.0f);
    ASSERT_EQ(engine.effects.size(), 1u);
    EXPECT_EQ(hud.mEffectStatus.size(), 1u);
}

TEST_F(HUDKeysTest, WithoutAnEngineKeysChangeNothing) {
    // attach() is not called, so the HUD has no timeline. Even Return and zoom, which need no
    // effect, must then be ignored.
    type({plain(HUDKeys::kReturn), plain(HUDKeys::kKeypadMinus), ctrl(HUDKeys::kF2)});
    EXPECT_FALSE(hud.mEditMode);
    EXPECT_FLOAT_EQ(hud.mTimeSpan, 40.0f);
}

TEST_F(HUDKeysTest, OneEventListHandlesTimesAndKeysInOrderAndRedrawsOnce) {
    addEffect(engine.effects, "a", 0.0f, 10.0f);
    attach();
    Events events;
    // Entries must be handled one by one, because a key uses the time known at its position in the
    // list: the first F2 creates an effect at 30, the second at 50. Reading all times first would
    // put both at 50.
    events.append(Events::timeEntry(30.0f, 0.0f, 0.0f));
    events.append(Events::keyEntry(true, HUDKeys::kF2, 0, true, false, false));
    // The release of the key creates nothing; otherwise there would be four effects.
    events.append(Events::keyEntry(false, HUDKeys::kF2, 0, true, false, false));
    events.append(Events::timeEntry(50.0f, 0.0f, 0.0f));
    events.append(Events::keyEntry(true, HUDKeys::kF2, 0, true, false, false));
    events.append(Events::quitEntry());
    // Cleared first, so that the true at the end can only come from this list.
    hud.mDirty = false;
    hud.processEvents(events);
    ASSERT_EQ(engine.effects.size(), 3u);
    // Each new effect is inserted in front of the selected one, so the later one comes first: 50,
    // 30, then a.
    EXPECT_FLOAT_EQ(engine.effects[0]->start, 50.0f);
    EXPECT_FLOAT_EQ(engine.effects[1]->start, 30.0f);
    EXPECT_FLOAT_EQ(hud.mViewStart, 30.0f);
    EXPECT_TRUE(hud.mDirty);
}
