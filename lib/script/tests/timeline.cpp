/*
 * Drives a ScriptEngine through chosen times and compares the calls its callbacks receive. The
 * pattern is to build effects, call init() to fix endTime, bind callbacks by effect name, then
 * call update() with each time. Recorders turn the calls into text lines, and the helpers here
 * build the expected lines in the same format. Results depend on the whole sequence of times,
 * since the engine keeps lastTime and each effect keeps its pending reset and fired triggers.
 */
#include "script_builder.h"
#include "script_effect.h"
#include "script_script.h"
#include "script_spline.h"
#include "script_trigger.h"
#include "support_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;
using Script::Effect;
using Script::ScriptEngine;

namespace {

// Goes through floatText() like the recorder, so even a last-bit difference shows. Expected values
// are therefore written as the float expressions that produce them: 2.0f - 1.9f is not the same
// float as 0.1f.
std::string U(float t, float dt, float p) {
    return "update " + floatText(t) + " " + floatText(dt) + " " + floatText(p);
}
std::string T(float t, const std::string& name, const std::string& value) {
    return "trigger " + floatText(t) + " " + name + " " + value;
}
std::string S(float t, const std::string& name, float v) {
    return "spline " + floatText(t) + " " + name + " " + floatText(v);
}

// One timeline, a sequence of demo times, and every call the callback "a" must
// get, with "end" where update says the timeline is over.
struct TimelineCase {
    const char* what;
    // Adds the effects only; the test itself calls init() and binds the callbacks afterwards.
    std::function<void(ScriptEngine&)> build;
    std::vector<float> times;
    std::vector<std::string> expected;
};

// Times passed to a callback count from the effect's start, progress is that time divided by the
// effect's length, and deltaTime is the step from the previous demo time. Repetition n of a
// trigger, counted from 0, is due at start + n * delay: start 1, repeat 3 and delay 0.5 give 1,
// 1.5 and 2, so a jump to 2.2 fires all three at once. After a seek back to 1.2 only the first is
// due again.
const TimelineCase kCases[] = {
    {"a negative time evaluates nothing and keeps lastTime",
     [](ScriptEngine& e) { addEffect(e.effects, "a", 0, 10); },
     {0.5f, -0.5f, 1.0f},
     {"reset", U(0.5f, 0.5f, 0.5f / 10), U(1.0f, 0.5f, 1.0f / 10)}},
    {"an effect [2, 5) is active at 2 and 4.99, not before nor at 5",
     [](ScriptEngine& e) { addEffect(e.effects, "a", 2, 5); },
     {1.9f, 2.0f, 3.0f, 4.99f, 5.0f},
     {"reset", U(0, 2.0f - 1.9f, 0), U(1, 1, 1.0f / 3.0f),
      U(4.99f - 2.0f, 4.99f - 3.0f, (4.99f - 2.0f) / 3.0f)}},
    {"a disabled effect is never driven",
     [](ScriptEngine& e) { addEffect(e.effects, "a", 0, 10, false); },
     {0.0f, 5.0f},
     {}},
    {"an effect whose end does not lie past its start is never active",
     [](ScriptEngine& e) {
         addEffect(e.effects, "a", 3, 3);
         // Keeps endTime at 10. With the empty effect alone it would be 3, and the update at 4
         // would add "end".
         addEffect(e.effects, "long", 0, 10);
     },
     {3.0f, 4.0f},
     {}},
    {"due repetitions catch up in one evaluation, each at the current time",
     [](ScriptEngine& e) { addTrigger(addEffect(e.effects, "a", 0, 10), "t", "v", 1, 3, 0.5f); },
     {0.2f, 2.2f, 2.5f},
     {"reset", U(0.2f, 0.2f, 0.2f / 10), T(2.2f, "t", "v"), T(2.2f, "t", "v"), T(2.2f, "t", "v"),
      U(2.2f, 2.2f - 0.2f, 2.2f / 10), U(2.5f, 2.5f - 2.2f, 2.5f / 10)}},
    {"a seek backwards re-arms, resets and catches up from the effect's start",
     [](ScriptEngine& e) { addTrigger(addEffect(e.effects, "a", 0, 10), "t", "v", 1, 3, 0.5f); },
     {2.2f, 1.2f, 1.5f, 2.0f},
     {"reset", T(2.2f, "t", "v"), T(2.2f, "t", "v"), T(2.2f, "t", "v"), U(2.2f, 2.2f, 2.2f / 10), "reset",
      T(1.2f, "t", "v"), U(1.2f, 1.2f - 2.2f, 1.2f / 10), T(1.5f, "t", "v"), U(1.5f, 1.5f - 1.2f, 1.5f / 10),
      T(2.0f, "t", "v"), U(2.0f, 2.0f - 1.5f, 2.0f / 10)}},
    {"repeat 0 never fires, delay 0 fires every repetition at once, start is inclusive",
     [](ScriptEngine& e) {
         Effect* a = addEffect(e.effects, "a", 0, 10);
         addTrigger(a, "never", "", 0, 0, 0);
         addTrigger(a, "negative", "", 0, -2, 0);
         // Both repetitions are due at 1, and none is left by time 3.
         addTrigger(a, "twice", "x", 1, 2, 0);
     },
     {0.5f, 1.0f, 3.0f},
     {"reset", U(0.5f, 0.5f, 0.5f / 10), T(1, "twice", "x"), T(1, "twice", "x"), U(1, 0.5f, 1.0f / 10),
      U(3, 2, 3.0f / 10)}},
    {"a paused demo gets deltaTime 0 and re-arms nothing",
     [](ScriptEngine& e) { addTrigger(addEffect(e.effects, "a", 0, 10), "t", "", 1); },
     {2.0f, 2.0f, 2.0f},
     {"reset", T(2, "t", ""), U(2, 2, 0.2f), U(2, 0, 0.2f), U(2, 0, 0.2f)}},
    {"an unbound name skips its subtree, also bound nested effects",
     [](ScriptEngine& e) {
         Effect* ghost = addEffect(e.effects, "ghost", 0, 10);
         // Bound and within its time range, yet not reached, because the walk stops at its unbound
         // parent.
         addEffect(ghost->children, "a", 0, 10);
     },
     {1.0f, 2.0f},
     {}},
    {"two effects of one name drive one callback in script order, each with its own time",
     [](ScriptEngine& e) {
         addEffect(e.effects, "a", 0, 10);
         // At demo time 2 this effect is at its own time 1 of 8, hence progress 0.125, while
         // deltaTime is 2 for both effects.
         addTrigger(addEffect(e.effects, "a", 1, 9), "second", "", 0);
     },
     {2.0f},
     {"reset", U(2, 2, 0.2f), "reset", T(1, "second", ""), U(1, 2, 0.125f)}},
    {"a nested effect [1, 2) in [10, 20) is active from 11 up to 12, in its parent's time",
     [](ScriptEngine& e) {
         Effect* top = addEffect(e.effects, "top", 10, 20);
         // Starts at 10 + 1 = 11 in demo time. At 10.5 the parent's time is 0.5, still before the
         // child's start.
         addEffect(top->children, "a", 1, 2);
     },
     {10.5f, 11.0f, 11.5f, 12.0f},
     {"reset", U(0, 0.5f, 0), U(0.5f, 0.5f, 0.5f)}},
    {"a seek backwards re-arms only top-level effects",
     [](ScriptEngine& e) {
         Effect* top = addEffect(e.effects, "top", 0, 10);
         // The trigger fires at 3, where the nested effect's own time is 2. After the seek to 1.5
         // that time is 0.5, which is due again by the clock, but the nested effect was not
         // re-armed and so neither resets nor fires.
         addTrigger(addEffect(top->children, "a", 1, 10), "t", "", 0.5f);
     },
     {3.0f, 1.5f, 2.0f},
     {"reset", T(2, "t", ""), U(2, 3, 2.0f / 9.0f), U(0.5f, -1.5f, 0.5f / 9.0f), U(1, 0.5f, 1.0f / 9.0f)}},
    {"an inactive top-level effect is re-armed by a seek and catches up when next active",
     [](ScriptEngine& e) { addTrigger(addEffect(e.effects, "a", 5, 10), "t", "", 0); },
     {6.0f, 7.0f, 1.0f, 5.0f},
     {"reset", T(1, "t", ""), U(1, 6, 0.2f), U(2, 1, 0.4f), "reset", T(0, "t", ""), U(0, 4, 0)}},
    {"endTime itself is evaluated, the time just past it is not",
     [](ScriptEngine& e) {
         addEffect(e.effects, "a", 0, 10);
         // Disabled effects still count towards endTime, so the timeline runs to 11 although the
         // last enabled effect is over at 10.
         addEffect(e.effects, "a", 9, 11, false);
     },
     {10.5f, 11.0f, 11.01f},
     {"end"}},
};

} // namespace

TEST(Timeline, CallSequences) {
    for (const TimelineCase& c : kCases) {
        ScriptEngine engine;
        c.build(engine);
        // Must come after the effects are added, because endTime is taken from them here.
        // Otherwise it would stay 0 and each update past 0 would report the end.
        engine.init();
        Recorder a, top;
        engine.addCallback("a", &a);
        engine.addCallback("top", &top); // a bound parent whose own calls are not looked at here
        // The marker goes into the same list as the calls, so its position among them is checked
        // too.
        for (float t : c.times)
            if (!engine.update(t))
                a.calls.push_back("end");
        EXPECT_EQ(a.calls, c.expected) << c.what;
    }
}

// All three recorders write to one log, which shows the order across effects. An effect gets its
// reset, triggers, splines and update before its children are visited, and a child's whole subtree
// comes before the next sibling.
TEST(Timeline, OrderWithinOneEvaluation) {
    std::vector<std::string> log;
    Recorder parent(&log, "p"), child(&log, "c"), sibling(&log, "s");
    ScriptEngine engine;
    Effect* top = addEffect(engine.effects, "p", 0, 10);
    addSpline(top, "alpha", "linear", {{0, 0}, {10, 10}});
    // Added between the two splines on purpose: triggers still come before both of them.
    addTrigger(top, "go", "1", 0);
    addSpline(top, "beta", "square", {{0, 7}});
    Effect* nested = addEffect(top->children, "c", 0, 10);
    addTrigger(nested, "in", "", 0);
    addEffect(nested->children, "p", 1, 10); // a grandchild bound to the parent's callback
    addEffect(top->children, "s", 0, 10);
    // Shares the "s" callback with the nested effect but has its own reset due. At demo time 4 it
    // is at 2 of 8, so progress is 0.25.
    addEffect(engine.effects, "s", 2, 10);
    engine.init();
    engine.addCallback("p", &parent);
    engine.addCallback("c", &child);
    engine.addCallback("s", &sibling);

    engine.update(4.0f);
    const std::vector<std::string> expected = {
        "p: reset",
        "p: " + T(4, "go", "1"),
        "p: " + S(4, "alpha", 4),
        "p: " + S(4, "beta", 7),
        "p: " + U(4, 4, 0.4f),
        "c: reset",
        "c: " + T(4, "in", ""),
        "c: " + U(4, 4, 0.4f),
        "p: reset",
        "p: " + U(3, 4, 3.0f / 9.0f),
        "s: reset",
        "s: " + U(4, 4, 0.4f),
        "s: reset",
        "s: " + U(2, 4, 0.25f),
    };
    EXPECT_EQ(log, expected);
}

// endTime is the latest end among top-level effects, here 10; the nested 50 is ignored. A time
// past the end makes update() return false but is still stored in lastTime, whereas a negative
// time returns true and leaves lastTime as it was.
TEST(Timeline, EndTimeAndLastTime) {
    ScriptEngine engine;
    addEffect(engine.effects, "a", 0, 10);
    addEffect(engine.effects, "b", 2, 4, false);
    Effect* top = addEffect(engine.effects, "c", 1, 3);
    addEffect(top->children, "d", 0, 50); // nested ends never count
    EXPECT_EQ(engine.endTime, 0.0f);      // only init() sets it
    engine.init();
    EXPECT_EQ(engine.endTime, 10.0f);

    Recorder a;
    engine.addCallback("a", &a);
    EXPECT_TRUE(engine.update(10.0f));
    EXPECT_TRUE(a.calls.empty()); // [0, 10) is over at 10
    EXPECT_FALSE(engine.update(10.01f));
    EXPECT_EQ(engine.lastTime, 10.01f);
    EXPECT_TRUE(engine.update(-0.5f));
    EXPECT_EQ(engine.lastTime, 10.01f);

    // Editing does not move the end: only the loader's init() does.
    engine.effects[0]->end = 30.0f;
    EXPECT_FALSE(engine.update(12.0f));
}

// With no effects endTime is 0, and only a time beyond it counts as over.
TEST(Timeline, EmptyTimeline) {
    ScriptEngine engine;
    engine.init();
    EXPECT_EQ(engine.endTime, 0.0f);
    EXPECT_TRUE(engine.update(0.0f));
    EXPECT_FALSE(engine.update(0.01f));
}

// The pending reset belongs to the effect, not to the callback, so a callback bound later does not
// get a reset of its own.
TEST(Timeline, RebindingReplacesTheCallback) {
    ScriptEngine engine;
    addEffect(engine.effects, "a", 0, 10);
    engine.init();
    Recorder first, second;
    engine.addCallback("a", &first);
    engine.update(1.0f);
    engine.addCallback("a", &second);
    engine.update(2.0f);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"reset", U(1, 1, 0.1f)}));
    // needsReset was cleared by the first callback's evaluation.
    EXPECT_EQ(second.calls, (std::vector<std::string>{U(2, 1, 0.2f)}));
}

// An effect without a callback is skipped with its reset still pending. lastTime moves on
// regardless, so the late callback sees deltaTime 1, not 2.
TEST(Timeline, UnboundEffectKeepsItsResetDue) {
    ScriptEngine engine;
    Effect* a = addEffect(engine.effects, "a", 0, 10);
    engine.init();
    engine.update(1.0f);
    EXPECT_TRUE(a->needsReset);
    Recorder late;
    engine.addCallback("a", &late);
    engine.update(2.0f);
    EXPECT_EQ(late.calls, (std::vector<std::string>{"reset", U(2, 1, 0.2f)}));
    EXPECT_FALSE(a->needsReset);
}

TEST(Timeline, CallbackExceptionPassesThrough) {
    // Overrides update() alone; the reset that comes first runs the base class's own version.
    struct Throwing : Script::Callback {
        void update(float, float, float) override { throw std::runtime_error("boom"); }
    } throwing;
    ScriptEngine engine;
    addEffect(engine.effects, "a", 0, 10);
    engine.init();
    engine.addCallback("a", &throwing);
    EXPECT_THROW(engine.update(1.0f), std::runtime_error);
}

// A fresh effect is disabled and has no length, so it stays inactive until both are set. Its reset
// is already due, which is why "reset" leads the first calls it makes.
TEST(Timeline, DefaultsOfTheModel) {
    const Script::Trigger trigger;
    EXPECT_EQ(trigger.fired, 0);
    EXPECT_EQ(trigger.name, "new");
    EXPECT_EQ(trigger.value, "");
    EXPECT_EQ(trigger.start, 0.0f);
    EXPECT_EQ(trigger.repeat, 1);
    EXPECT_EQ(trigger.delay, 0.0f);
    const Effect effect;
    EXPECT_EQ(effect.name, "new");
    EXPECT_FALSE(effect.enabled);
    EXPECT_EQ(effect.start, 0.0f);
    EXPECT_EQ(effect.end, 0.0f);
    EXPECT_TRUE(effect.needsReset);
    EXPECT_TRUE(effect.children.empty() && effect.triggers.empty() && effect.splines.empty());
    const ScriptEngine engine;
    EXPECT_EQ(engine.lastTime, 0.0f);
    EXPECT_EQ(engine.endTime, 0.0f);
}
