#include "script.h"
#include "support_recorder.h"
#include "xml.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using Script::addEffect;
using Script::addSpline;
using Script::addTrigger;
using Script::Effect;
using Script::ScriptEngine;
using Script::Spline;
using Script::Trigger;

namespace {

// False means the script was refused; malformed XML and refused numbers leave as an
// Xml::XmlException, which passes through to the test. The length goes along, so loading does not
// depend on a terminating zero.
bool loadText(const std::string& text, ScriptEngine& engine) {
    return Script::LoadXML().loadMem(text.data(), static_cast<long>(text.size()), engine);
}

std::string saveText(ScriptEngine& engine) {
    return Script::SaveXML().saveMem(engine);
}

// Lets floats be compared by representation: == takes -0.0f and 0.0f for equal, although their
// sign bits differ. The copy through memcpy keeps to the aliasing rules.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A file that cannot be opened gives an empty string, not an error, so comparing with a non-empty
// text also proves that the file is there. Binary mode keeps the line ends as they are on disk.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary: it is closed at the end of the statement, so the text is written out
// before the function returns.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// True for a folder as well as for a file.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A fresh folder of its own under the test output, per test.
std::string scratchDir() {
    // Null outside a running test, so the folder can be asked for only from within a test body.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder left by an earlier run is used again with the files in it, because the result of
    // mkdir() is not looked at; a test must remove or overwrite the files it depends on.
    const std::string dir = std::string(YD_OUTPUT_DIR) + "/script_" + info->name();
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

// One of everything the file holds: nested effects, a disabled effect, triggers with
// and without repetitions, a never-firing trigger, splines of two types.
void buildSample(ScriptEngine& engine) {
    // Keep these calls in step with kSampleText, which spells out the same model. Building by hand
    // does not run init(), so endTime stays 0 here even though an effect lasts until 20.
    Effect* intro = addEffect(engine.effects, "intro", 0, 12.5f);
    addTrigger(intro, "flash", "1.0", 1.5f);
    // Three repetitions from 2, half a second apart, fall due at 2, 2.5 and 3. Both numbers differ
    // from their defaults, so both have to appear in the file.
    addTrigger(intro, "beat", "", 2, 3, 0.5f);
    addTrigger(intro, "muted", "x", 4, 0, 0);
    Spline* alpha = addSpline(intro, "alpha", "linear", {{0, 0}, {2, 100}});
    alpha->valuescale = 0.01f;
    Effect* nested = addEffect(intro->children, "ball", 1, 3);
    addSpline(nested, "zoom", "smooth", {{0, 1}});
    addEffect(engine.effects, "crash", 10, 20, false);
}

// Pins the layout byte for byte. Within an effect the triggers come first, then the splines, then
// the nested effects. A single shot is written without repeat and delay, while a repeat of 0 is
// written out, since a missing one reads as 1. The state appears only when it is off. The long
// valuescale is the float nearest to 0.01, printed with 25 significant digits.
const char* const kSampleText =
    "<script>\n"
    "\t<effect name=\"intro\" start=\"0\" end=\"12.5\">\n"
    "\t\t<trigger start=\"1.5\" name=\"flash\" value=\"1.0\"/>\n"
    "\t\t<trigger start=\"2\" name=\"beat\" value=\"\" repeat=\"3\" delay=\"0.5\"/>\n"
    "\t\t<trigger start=\"4\" name=\"muted\" value=\"x\" repeat=\"0\" delay=\"0\"/>\n"
    "\t\t<spline name=\"alpha\" type=\"linear\" timescale=\"1\" timeoffset=\"0\" "
    "valuescale=\"0.009999999776482582092285156\" valueoffset=\"0\">\n"
    "\t\t\t<key time=\"0\" value=\"0\"/>\n"
    "\t\t\t<key time=\"2\" value=\"100\"/>\n"
    "\t\t</spline>\n"
    "\t\t<effect name=\"ball\" start=\"1\" end=\"3\">\n"
    "\t\t\t<spline name=\"zoom\" type=\"smooth\" timescale=\"1\" timeoffset=\"0\" "
    "valuescale=\"1\" valueoffset=\"0\">\n"
    "\t\t\t\t<key time=\"0\" value=\"1\"/>\n"
    "\t\t\t</spline>\n"
    "\t\t</effect>\n"
    "\t</effect>\n"
    "\t<effect name=\"crash\" state=\"off\" start=\"10\" end=\"20\"/>\n"
    "</script>\n";

} // namespace

// The text is compared whole, so a change in attribute order, indentation or number format fails
// here even if the loader would still read the result.
TEST(ScriptFile, GoldenSave) {
    ScriptEngine engine;
    buildSample(engine);
    EXPECT_EQ(saveText(engine), kSampleText);
}

TEST(ScriptFile, GoldenLoadRebuildsTheModel) {
    ScriptEngine engine;
    ASSERT_TRUE(loadText(kSampleText, engine));
    ASSERT_EQ(engine.effects.size(), 2u);
    // The larger of the two top-level ends, 12.5 and 20. The disabled effect counts as well,
    // because init() does not look at enabled.
    EXPECT_EQ(engine.endTime, 20.0f);
    const Effect& intro = *engine.effects[0];
    EXPECT_TRUE(intro.enabled);
    EXPECT_FALSE(engine.effects[1]->enabled);
    ASSERT_EQ(intro.triggers.size(), 3u);
    EXPECT_EQ(intro.triggers[1]->repeat, 3);
    EXPECT_EQ(intro.triggers[1]->delay, 0.5f);
    EXPECT_EQ(intro.triggers[2]->repeat, 0);
    ASSERT_EQ(intro.splines.size(), 1u);
    // Exact equality is meant: the 25 digits in the file lead back to the same float as the
    // literal.
    EXPECT_EQ(intro.splines[0]->valuescale, 0.01f);
    EXPECT_EQ(intro.splines[0]->maxValue, 100.0f); // the loader ran recalculate()
    ASSERT_EQ(intro.children.size(), 1u);
    EXPECT_EQ(intro.children[0]->splines[0]->keys[0]->value, 1.0f);
    // Saving what was loaded closes the circle and covers the fields that are not checked one by
    // one above.
    EXPECT_EQ(saveText(engine), kSampleText);
}

// The root is written as a pair of tags even with nothing inside. Loading it succeeds, and init()
// over no effects gives an endTime of 0.
TEST(ScriptFile, EmptyTimeline) {
    ScriptEngine engine;
    EXPECT_EQ(saveText(engine), "<script>\n</script>\n");
    ScriptEngine loaded;
    ASSERT_TRUE(loadText("<script>\n</script>\n", loaded));
    EXPECT_TRUE(loaded.effects.empty());
    EXPECT_EQ(loaded.endTime, 0.0f);
}

// The state stands between name and start, and only for the disabled effect. An effect with no
// content closes itself in one line. 0.1f shows the digits of the stored float, not the 0.1 of the
// source.
TEST(ScriptFile, EffectLines) {
    ScriptEngine engine;
    addEffect(engine.effects, "a", 1.5f, 2);
    addEffect(engine.effects, "b", 0.1f, 1, false);
    EXPECT_EQ(saveText(engine),
              "<script>\n"
              "\t<effect name=\"a\" start=\"1.5\" end=\"2\"/>\n"
              "\t<effect name=\"b\" state=\"off\" start=\"0.1000000014901161193847656\" end=\"1\"/>\n"
              "</script>\n");
}

// Every float field survives save and load bit for bit, awkward values included.
TEST(ScriptFile, FloatsRoundTripBitExact) {
    const float awkward[] = {0.1f,    -0.0f,    FLT_TRUE_MIN, 1e-40f,      FLT_MIN,  1e30f,    -1e30f,
                             FLT_MAX, -FLT_MAX, 1.0f / 3.0f,  16777217.0f, -2.5e-8f, INFINITY, -INFINITY};
    for (float f : awkward) {
        ScriptEngine engine;
        // An end or a delay that is not finite is refused: the timeline would never
        // end, the trigger never fire.
        const float finite = std::isfinite(f) ? f : 0.0f;
        Effect* e = addEffect(engine.effects, "e", f, finite);
        addTrigger(e, "t", "v", f, 2, finite);
        Spline* s = addSpline(e, "s", "linear", {{f, f}, {f, -f}});
        s->timescale = s->timeoffset = s->valuescale = s->valueoffset = f;
        const std::string text = saveText(engine);

        ScriptEngine loaded;
        ASSERT_TRUE(loadText(text, loaded)) << text;
        const Effect& l = *loaded.effects.at(0);
        const Trigger& t = *l.triggers.at(0);
        const Spline& ls = *l.splines.at(0);
        const float read[] = {l.start,
                              l.end,
                              t.start,
                              t.delay,
                              ls.timescale,
                              ls.timeoffset,
                              ls.valuescale,
                              ls.valueoffset,
                              ls.keys.at(0)->time,
                              ls.keys.at(0)->value,
                              ls.keys.at(1)->value};
        const float expected[] = {f, finite, f, finite, f, f, f, f, f, f, -f};
        for (std::size_t i = 0; i < sizeof read / sizeof read[0]; ++i)
            EXPECT_EQ(bitsOf(read[i]), bitsOf(expected[i])) << "field " << i << " of " << text;
        EXPECT_EQ(saveText(loaded), text);
    }
}

namespace {

// A trigger element and the fields it must load as; fired is not listed, since it has to be 0 in
// each case.
struct TriggerCase {
    const char* element;
    const char* name;
    const char* value;
    float start;
    int repeat;
    float delay;
};

// Without a repeat, or with an empty one, the trigger is a single shot and its delay stays 0, even
// for delay='2'. With a repeat, a missing or empty delay becomes 0.1, while an explicit 0 is kept.
// Numbers too large for their type end at a limit: 1e300 becomes infinity, and -99999999999
// becomes INT_MIN.
const TriggerCase kTriggerCases[] = {
    {"<trigger/>", "", "", 0, 1, 0},
    {"<trigger start='2.5' name='n' value='v w'/>", "n", "v w", 2.5f, 1, 0},
    {"<trigger delay='2'/>", "", "", 0, 1, 0}, // delay without repeat is not read
    {"<trigger repeat=''  delay='2'/>", "", "", 0, 1, 0},
    {"<trigger repeat='2'/>", "", "", 0, 2, 0.1f},
    {"<trigger repeat='3' delay=''/>", "", "", 0, 3, 0.1f},
    {"<trigger repeat='3' delay='0'/>", "", "", 0, 3, 0},
    {"<trigger repeat='0' delay='0'/>", "", "", 0, 0, 0},
    {"<trigger repeat='-4' delay='1'/>", "", "", 0, -4, 1},
    {"<trigger repeat='x' delay='1'/>", "", "", 0, 0, 1},             // not a number reads as 0
    {"<trigger repeat='7up' start='3s'/>", "", "", 3, 7, 0.1f},       // the number its beginning forms
    {"<trigger repeat='1000000' delay='1'/>", "", "", 0, 1000000, 1}, // the most a trigger may repeat
    {"<trigger repeat='-99999999999' delay='1'/>", "", "", 0, INT_MIN, 1},
    {"<trigger start='1e300'/>", "", "", INFINITY, 1, 0},
};

} // namespace

TEST(ScriptFile, TriggerDefaults) {
    for (const TriggerCase& c : kTriggerCases) {
        ScriptEngine engine;
        ASSERT_TRUE(loadText(std::string("<script><effect>") + c.element + "</effect></script>", engine))
            << c.element;
        const Trigger& t = *engine.effects.at(0)->triggers.at(0);
        // A missing name has to load as empty, not as the "new" that the constructor sets.
        EXPECT_EQ(t.name, c.name) << c.element;
        EXPECT_EQ(t.value, c.value) << c.element;
        EXPECT_EQ(t.start, c.start) << c.element;
        // Negative counts are kept as written, not raised to 0; both mean that the trigger does
        // not fire.
        EXPECT_EQ(t.repeat, c.repeat) << c.element;
        EXPECT_EQ(t.delay, c.delay) << c.element;
        EXPECT_EQ(t.fired, 0) << c.element;
    }
}

namespace {

// The element is just the opening tag; the test adds one key and the closing tag, because a spline
// without keys would stop the load.
struct SplineCase {
    const char* element;
    const char* type;
    float timescale, timeoffset, valuescale, valueoffset;
};

// A missing or empty scale gives 1 and a missing offset gives 0, but a written 0 stays 0. Text
// that is no number reads as 0 instead of the default, so timescale='junk' gives 0, not 1, while
// '2.5xyz' gives 2.5.
const SplineCase kSplineCases[] = {
    {"<spline>", "", 1, 0, 1, 0},
    {"<spline type='linear' timescale='0' valuescale='0'>", "linear", 0, 0, 0, 0},
    {"<spline type='' timescale='' valuescale=''>", "", 1, 0, 1, 0},
    {"<spline type='bezier' timescale='2' timeoffset='-1.5' valuescale='0.5' valueoffset='3'>", "bezier", 2,
     -1.5f, 0.5f, 3},
    {"<spline timeoffset='abc' valueoffset='2.5xyz' timescale='junk'>", "", 0, 0, 1, 2.5f},
};

} // namespace

TEST(ScriptFile, SplineDefaults) {
    for (const SplineCase& c : kSplineCases) {
        ScriptEngine engine;
        ASSERT_TRUE(loadText(std::string("<script><effect>") + c.element +
                                 "<key time='1' value='2'/></spline>" + "</effect></script>",
                             engine))
            << c.element;
        const Spline& s = *engine.effects.at(0)->splines.at(0);
        EXPECT_EQ(s.name, "") << c.element;
        // Without a type the string is empty, not the constructor's "smooth". Such a spline is
        // evaluated as Hermite with its stored tangents, which are 0 after loading.
        EXPECT_EQ(s.type, c.type) << c.element;
        EXPECT_EQ(s.timescale, c.timescale) << c.element;
        EXPECT_EQ(s.timeoffset, c.timeoffset) << c.element;
        EXPECT_EQ(s.valuescale, c.valuescale) << c.element;
        EXPECT_EQ(s.valueoffset, c.valueoffset) << c.element;
        ASSERT_EQ(s.keys.size(), 1u);
        EXPECT_EQ(s.keys[0]->time, 1.0f);
        EXPECT_EQ(s.keys[0]->value, 2.0f);
        EXPECT_EQ(s.keys[0]->tangent, 0.0f);
    }
}

// Four effects in one script cover a bare element, a full one, a state in the wrong case, and a
// start that is not a number beside a negative end.
TEST(ScriptFile, EffectDefaults) {
    ScriptEngine engine;
    ASSERT_TRUE(loadText("<script><effect/><effect name='a' state='off' start='1' end='2'/>"
                         "<effect state='OFF'/><effect state='on' start='x' end='-3'/></script>",
                         engine));
    ASSERT_EQ(engine.effects.size(), 4u);
    EXPECT_EQ(engine.effects[0]->name, ""); // never the constructor's "new"
    EXPECT_TRUE(engine.effects[0]->enabled);
    EXPECT_EQ(engine.effects[1]->name, "a");
    EXPECT_FALSE(engine.effects[1]->enabled);
    EXPECT_EQ(engine.effects[1]->start, 1.0f);
    EXPECT_TRUE(engine.effects[2]->enabled); // only the exact "off" disables
    EXPECT_TRUE(engine.effects[3]->enabled);
    EXPECT_EQ(engine.effects[3]->start, 0.0f);
    EXPECT_EQ(engine.effects[3]->end, -3.0f);
    // init() starts from 0 and keeps the largest end, so 2 wins and the -3 of the last effect
    // cannot pull it down.
    EXPECT_EQ(engine.endTime, 2.0f);
}

// The script mixes what the loader takes with what it passes over: comments, text, an unknown
// element and attribute, and a trigger and a spline directly under the root. None of these stops
// the load or reaches the model.
TEST(ScriptFile, KindsAreReadInTheirOwnOrder) {
    ScriptEngine engine;
    ASSERT_TRUE(loadText("<script>\n"
                         "  <!-- a comment -->\n"
                         "  <trigger name='stray'/>\n"
                         "  <spline name='stray'><key time='0' value='0'/></spline>\n"
                         "  <effect name='a' end='5' colour='red'>some text\n"
                         "    <effect name='child' end='1'/>\n"
                         "    <spline name='s'><key time='0' value='1'/><key time='1' value='2'/></spline>\n"
                         "    <unknown/>\n"
                         "    <trigger name='t' start='1'/>\n"
                         "  </effect>\n"
                         "</script>\n",
                         engine));
    ASSERT_EQ(engine.effects.size(), 1u);
    const Effect& a = *engine.effects[0];
    ASSERT_EQ(a.triggers.size(), 1u);
    ASSERT_EQ(a.splines.size(), 1u);
    ASSERT_EQ(a.children.size(), 1u);
    // The file had child, spline, trigger; the save puts them as trigger, spline, child. Order
    // between kinds is therefore lost on loading. The spline had no type and is written with an
    // empty one.
    EXPECT_EQ(saveText(engine),
              "<script>\n"
              "\t<effect name=\"a\" start=\"0\" end=\"5\">\n"
              "\t\t<trigger start=\"1\" name=\"t\" value=\"\"/>\n"
              "\t\t<spline name=\"s\" type=\"\" timescale=\"1\" timeoffset=\"0\" valuescale=\"1\" "
              "valueoffset=\"0\">\n"
              "\t\t\t<key time=\"0\" value=\"1\"/>\n"
              "\t\t\t<key time=\"1\" value=\"2\"/>\n"
              "\t\t</spline>\n"
              "\t\t<effect name=\"child\" start=\"0\" end=\"1\"/>\n"
              "\t</effect>\n"
              "</script>\n");
}

TEST(ScriptFile, LoadingTwiceAppends) {
    const std::string text =
        "<script><effect name='a' end='3'/><effect name='b' start='1' end='7'/></script>";
    ScriptEngine engine;
    ASSERT_TRUE(loadText(text, engine));
    // A value other than the initial 0, so that a load which reset the clock would show below.
    engine.lastTime = 2.0f;
    ASSERT_TRUE(loadText(text, engine));
    ASSERT_EQ(engine.effects.size(), 4u);
    EXPECT_EQ(engine.effects[2]->name, "a");
    EXPECT_EQ(engine.effects[3]->name, "b");
    // Taken again over all four effects: the ends 3, 7, 3, 7 give 7.
    EXPECT_EQ(engine.endTime, 7.0f);
    EXPECT_EQ(engine.lastTime, 2.0f);
}

// A spline without keys cannot be evaluated, so the load returns false there. Top-level effects
// completed before it stay in the engine, the one that contains it is dropped whole, and those
// after it are not read. This differs from malformed XML, which adds nothing.
TEST(ScriptFile, KeylessSplineStopsTheLoad) {
    const struct {
        const char* text;
        // How many top-level effects remain. In the second script the keyless spline sits two
        // levels below 'b', yet all of 'b' goes and just 'a' is left.
        std::size_t kept;
    } cases[] = {
        {"<script><effect name='a' end='4'/><effect name='b' end='9'><spline name='s'/></effect>"
         "<effect name='c' end='2'/></script>",
         1},
        {"<script><effect name='a' end='4'/><effect name='b' end='9'><effect name='n'><effect name='m'>"
         "<spline><key time='0' value='0'/></spline><spline/></effect></effect></effect></script>",
         1},
        {"<script><effect name='b' end='9'><spline name='s'>text only</spline></effect></script>", 0},
    };
    for (const auto& c : cases) {
        ScriptEngine engine;
        // Differs both from the constructor's 0 and from the 4 that init() would compute from the
        // kept effect.
        engine.endTime = 1.0f; // left as it was: init() does not run
        EXPECT_FALSE(loadText(c.text, engine)) << c.text;
        ASSERT_EQ(engine.effects.size(), c.kept) << c.text;
        // The last script fails in its first effect and keeps none, so there is no element to look
        // at.
        if (c.kept) {
            EXPECT_EQ(engine.effects[0]->name, "a");
        }
        EXPECT_EQ(engine.endTime, 1.0f) << c.text;
    }
}

TEST(ScriptFile, WrongRootLeavesTheEngineAlone) {
    ScriptEngine engine;
    ASSERT_TRUE(loadText("<script><effect name='a' end='4'/></script>", engine));
    // The root name is compared exactly: another case, or a longer name with the same beginning,
    // is refused. The result is false, not an exception, because the XML itself is well formed.
    EXPECT_FALSE(loadText("<Script><effect name='b' end='9'/></Script>", engine));
    EXPECT_FALSE(loadText("<scripts><effect name='b' end='9'/></scripts>", engine));
    ASSERT_EQ(engine.effects.size(), 1u);
    EXPECT_EQ(engine.endTime, 4.0f);
}

// Some of these texts hold a complete effect before the error. An engine that still has one effect
// afterwards shows that effects are not handed over while the parse can still fail.
TEST(ScriptFile, MalformedXmlThrowsAndChangesNothing) {
    const char* const texts[] = {
        "",
        "   \n",
        "<script>",
        "<script><effect name='a' end='4'/>",
        "<script><effect name='a' end='4>\n</effect></script>",
        "<script><effect name=a-b/></script>",
        "<?xml version='1.0'?><script/>",
        "<!----><script></script>",
        "<script><effect name='a' end='4'/><effect name=\"b",
    };
    for (const char* text : texts) {
        ScriptEngine engine;
        ASSERT_TRUE(loadText("<script><effect name='old' end='4'/></script>", engine));
        // Set by hand so that all three parts of the engine's state, effects, endTime and
        // lastTime, have a value that a reset would change.
        engine.lastTime = 1.5f;
        EXPECT_THROW(loadText(text, engine), Xml::XmlException) << text;
        ASSERT_EQ(engine.effects.size(), 1u) << text;
        EXPECT_EQ(engine.effects[0]->name, "old");
        EXPECT_EQ(engine.endTime, 4.0f);
        EXPECT_EQ(engine.lastTime, 1.5f);
    }
    ScriptEngine engine;
    // The text is fine and only the length is wrong. The literal has 9 characters, so the length
    // of 2^40 must be turned down before anything is read by it. The shift needs a long wider than
    // 40 bits.
    EXPECT_THROW(Script::LoadXML().loadMem("<script/>", -1, engine), Xml::XmlException);
    EXPECT_THROW(Script::LoadXML().loadMem("<script/>", 1L << 40, engine), Xml::XmlException);
    EXPECT_TRUE(engine.effects.empty());
}

namespace {

// A script of count triggers under one effect, each repeating repeat times at once.
std::string triggerStorm(int count, int repeat) {
    std::string text = "<script><effect name='storm' end='3'>";
    for (int i = 0; i < count; ++i)
        text += "<trigger name='t' repeat='" + std::to_string(repeat) + "' delay='0'/>";
    return text + "</effect></script>";
}

} // namespace

// Numbers that would stall the demo, or leave a trigger that can never fire, are
// refused with the element and the attribute named, and a refused script adds
// nothing, as a malformed one does.
TEST(ScriptFile, NumbersThatWouldHangTheTimelineAreRefused) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case kCases[] = {
        {"<script><effect name='ok' end='2'/><effect name='long' end='inf'/></script>",
         "Script::LoadXML; The effect 'long' has the end 'inf', which is not a finite number"},
        {"<script><effect name='huge' end='1e39'/></script>",
         "Script::LoadXML; The effect 'huge' has the end '1e39', which is not a finite number"},
        {"<script><effect name='a' end='3'><effect name='inner' end='nan'/></effect></script>",
         "Script::LoadXML; The effect 'inner' has the end 'nan', which is not a finite number"},
        {"<script><effect name='a' start='nan' end='3'/></script>",
         "Script::LoadXML; The effect 'a' has the start 'nan', which is not a number"},
        {"<script><effect name='a' end='3'><trigger name='storm' repeat='2147483647' delay='0'/></effect>"
         "</script>",
         "Script::LoadXML; The trigger 'storm' has the repeat 2147483647, above the limit of 1000000"},
        {"<script><effect name='a' end='3'><trigger name='t' repeat='1000001'/></effect></script>",
         "Script::LoadXML; The trigger 't' has the repeat 1000001, above the limit of 1000000"},
        // 0 x inf is NaN: not even the first repetition would fall due.
        {"<script><effect name='a' end='3'><trigger name='d' repeat='2' delay='inf'/></effect></script>",
         "Script::LoadXML; The trigger 'd' has the delay 'inf', which is not a finite number"},
        {"<script><effect name='a' end='3'><trigger name='d' repeat='2' delay='1e39'/></effect></script>",
         "Script::LoadXML; The trigger 'd' has the delay '1e39', which is not a finite number"},
        {"<script><effect name='a' end='3'><effect end='2'><trigger name='d' repeat='1' delay='-inf'/>"
         "</effect></effect></script>",
         "Script::LoadXML; The trigger 'd' has the delay '-inf', which is not a finite number"},
        {"<script><effect name='a' end='3'><trigger name='d' repeat='2' delay='nan'/></effect></script>",
         "Script::LoadXML; The trigger 'd' has the delay 'nan', which is not a finite number"},
        {"<script><effect name='a' end='3'><trigger name='s' start='nan'/></effect></script>",
         "Script::LoadXML; The trigger 's' has the start 'nan', which is not a number"},
        // Each trigger within its own limit, two thousand million calls in one frame together.
        {triggerStorm(2000, 1000000),
         "Script::LoadXML; The script's triggers repeat 2000000000 times in all, above the limit of 1000000 "
         "for a timeline"},
        {"<script><effect name='a' end='3'><trigger repeat='600000' delay='0'/>"
         "<effect end='2'><effect end='1'><trigger repeat='400001' delay='0'/></effect></effect>"
         "</effect></script>",
         "Script::LoadXML; The script's triggers repeat 1000001 times in all, above the limit of 1000000 "
         "for a timeline"},
        // What stays of a script that stops at a keyless spline is held to the bound too.
        {"<script><effect name='a' end='3'><trigger repeat='1000000' delay='0'/><trigger/></effect>"
         "<effect name='b' end='3'><spline/></effect></script>",
         "Script::LoadXML; The script's triggers repeat 1000001 times in all, above the limit of 1000000 "
         "for a timeline"},
    };
    for (const Case& c : kCases) {
        ScriptEngine engine;
        ASSERT_TRUE(loadText("<script><effect name='old' end='4'/></script>", engine));
        try {
            loadText(c.text, engine);
            ADD_FAILURE() << c.text;
        } catch (const Xml::XmlException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        ASSERT_EQ(engine.effects.size(), 1u) << c.text;
        EXPECT_EQ(engine.endTime, 4.0f);
    }
    ScriptEngine engine;
    ASSERT_TRUE(
        loadText("<script><effect name='a' start='-inf' end='3'>"
                 "<trigger name='t' repeat='1000000' delay='0'/>"
                 "<trigger repeat='-5' start='inf'/><trigger repeat='0' start='-inf'/></effect></script>",
                 engine))
        << "the limits themselves (repeats of 0 or less fire nothing and count nothing), and infinite "
           "starts, which act as very large numbers would: an effect always on, a trigger never or at once "
           "due";
    EXPECT_EQ(engine.effects[0]->triggers[0]->repeat, Script::LoadXML::kMaxRepeat);
    EXPECT_EQ(engine.repetitions(), Script::LoadXML::kMaxRepetitions);
}

// Each script element of a configuration loads into the same timeline, and one
// frame can fire the repetitions of all of them.
TEST(ScriptFile, TheRepetitionBoundHoldsForTheWholeTimeline) {
    ScriptEngine engine;
    ASSERT_TRUE(loadText(triggerStorm(3, 200000), engine));
    try {
        loadText(triggerStorm(1, 400001), engine);
        ADD_FAILURE() << "a second script past the bound";
    } catch (const Xml::XmlException& e) {
        EXPECT_STREQ(e.what(),
                     "Script::LoadXML; The script's triggers repeat 400001 times, 1000001 in all with "
                     "the timeline it joins, above the limit of 1000000 for a timeline");
    }
    EXPECT_EQ(engine.effects.size(), 1u);
    ASSERT_TRUE(loadText(triggerStorm(1, 400000), engine)) << "up to the bound itself";
    EXPECT_EQ(engine.repetitions(), 1000000);
}

// What a save from the timeline would drop: a table of small hand-edited scripts.
TEST(ScriptFile, FindUnreadNamesWhatASaveWouldDrop) {
    struct Case {
        const char* text;
        const char* unread; // "" when a save keeps everything
    };
    // Each refused row holds one thing that a save would lose, and the answer names it with its
    // place. Blanks, \r\n line ends and state='on' count as kept, although a save would not write
    // them that way, since the model stays the same. The XML declaration is named here, while
    // loading the same text throws.
    const Case kCases[] = {
        {kSampleText, ""},
        {"<script>\n</script>\n", ""},
        {"  <script>\r\n\t<effect name='a' state='on' start='1' end='2'/>\n</ script >\n\n", ""},
        {"<?xml version=\"1.0\"?>\n<script></script>", "the XML declaration before the script"},
        {"<!-- the intro -->\n<script></script>", "a comment before the script"},
        {"<!DOCTYPE script>\n<script></script>", "a '<!...>' declaration before the script"},
        {"<script><!-- keep --></script>", "a comment in 'script'"},
        {"<script><effect name='a'><!-- here --></effect></script>", "a comment in 'effect'"},
        {"<script>notes</script>", "text in 'script'"},
        {"<script></script>\n<!-- after -->", "something after the end of the script"},
        {"<script version='2'></script>", "the attribute 'version' of 'script'"},
        {"<script><effect name='a' colour='red'/></script>", "the attribute 'colour' of 'effect'"},
        {"<script><effect name='a'><trigger name='t' note='x'/></effect></script>",
         "the attribute 'note' of 'trigger'"},
        {"<script><effect><spline name='s'><key time='1' value='2' ease='in'/></spline></effect></script>",
         "the attribute 'ease' of 'key'"},
        {"<script><trigger name='t'/></script>", "the element 'trigger' in 'script'"},
        {"<script><effect><key time='1'/></effect></script>", "the element 'key' in 'effect'"},
        {"<script><effect><trigger><key/></trigger></effect></script>", "the element 'key' in 'trigger'"},
        {"<script><group><effect/></group></script>", "the element 'group' in 'script'"},
        {"<timeline></timeline>", "a root element 'timeline' in place of 'script'"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Script::LoadXML::findUnread(c.text, static_cast<long>(std::strlen(c.text))), c.unread)
            << c.text;
    // The 15 is the full length of the literal. rfind() from position 0 tests for a prefix, which
    // leaves the parser's own words inside the parenthesis free to change.
    const std::string broken = Script::LoadXML::findUnread("<script><effect", 15);
    EXPECT_EQ(broken.rfind("text that does not read as XML (", 0), 0u) << broken;
    // What the saver writes is all held.
    ScriptEngine engine;
    buildSample(engine);
    // Ties the two sides together: if the saver gains an attribute that findUnread() does not
    // know, this fails.
    const std::string saved = saveText(engine);
    EXPECT_EQ(Script::LoadXML::findUnread(saved.data(), static_cast<long>(saved.size())), "");
}

// A trigger that never fires stays so across a save and a load; files written
// without repeat still read as single shots.
TEST(ScriptFile, NeverFiringTriggerSurvivesASave) {
    ScriptEngine engine;
    Effect* a = addEffect(engine.effects, "a", 0, 10);
    // A repeat of 0 must be written to the file; left out, it would read back as 1 and the trigger
    // would start to fire.
    addTrigger(a, "never", "", 0, 0, 0);
    addTrigger(a, "once", "", 0, 1, 7); // the delay of a single shot is not kept
    addTrigger(a, "old", "", 0, 1, 0);
    ScriptEngine loaded;
    ASSERT_TRUE(loadText(saveText(engine), loaded));
    loaded.effects[0]->triggers[2]->repeat = 1;
    // Appends a second effect, also named 'a', so the one callback bound below receives the calls
    // of both.
    ASSERT_TRUE(loadText("<script><effect name='a' end='10'><trigger start='0' name='legacy' value=''/>"
                         "</effect></script>",
                         loaded));
    Recorder recorder;
    loaded.addCallback("a", &recorder);
    loaded.update(5.0f);
    // At time 5 the step from lastTime 0 is 5, and the progress through an effect from 0 to 10 is
    // 0.5. Nothing comes from 'never', and triggers fire in stored order before the effect's
    // update.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"reset", "trigger 5 once ", "trigger 5 old ", "update 5 5 0.5",
                                        "reset", "trigger 5 legacy ", "update 5 5 0.5"}));
    // The 7 set above is gone: a single shot is written without a delay, and one second shot that
    // would need it does not exist.
    EXPECT_EQ(loaded.effects[0]->triggers[1]->delay, 0.0f);
}

TEST(ScriptFile, SaveAndLoadAFile) {
    const std::string dir = scratchDir();
    const std::string path = dir + "/demo.xml";
    // The folder may hold the result of an earlier run, which would let the comparison below pass
    // without a save.
    std::remove(path.c_str());
    ScriptEngine engine;
    buildSample(engine);
    ASSERT_TRUE(Script::SaveXML().save(path.c_str(), engine));
    EXPECT_EQ(readFile(path), kSampleText);
    // A successful save must not leave its temporary file beside the target.
    EXPECT_FALSE(exists(path + ".tmp"));

    ScriptEngine loaded;
    ASSERT_TRUE(Script::LoadXML().load(path.c_str(), loaded));
    EXPECT_EQ(saveText(loaded), kSampleText);

    // Saving again replaces the file whole.
    delete engine.effects.back();
    // The engine deletes whatever is still in effects when it is destroyed, so the pointer has to
    // leave the vector once the effect is deleted. The new text is shorter than the old one, so
    // remains of the old file would show up in the comparison.
    engine.effects.pop_back();
    ASSERT_TRUE(Script::SaveXML().save(path.c_str(), engine));
    EXPECT_EQ(readFile(path), saveText(engine));
}

// A file that cannot be read gives false, while one that is read but malformed throws. In neither
// case does the engine gain an effect.
TEST(ScriptFile, LoadReportsUnreadableFiles) {
    const std::string dir = scratchDir();
    ScriptEngine engine;
    EXPECT_FALSE(Script::LoadXML().load((dir + "/missing.xml").c_str(), engine));
    EXPECT_FALSE(Script::LoadXML().load(dir.c_str(), engine)); // opens, but cannot be read
    EXPECT_TRUE(engine.effects.empty());

    const std::string broken = dir + "/broken.xml";
    writeFile(broken, "<script><effect name='a'");
    try {
        Script::LoadXML().load(broken.c_str(), engine);
        ADD_FAILURE() << "no exception";
    } catch (const Xml::XmlException& e) {
        // The message has to name both the file and the cause. loadMem() is given no path, so
        // load() must add it.
        EXPECT_NE(std::string(e.what()).find(broken), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("EOF"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(engine.effects.empty());
}

TEST(ScriptFile, FailedSaveKeepsThePreviousFile) {
    const std::string dir = scratchDir();
    const std::string path = dir + "/demo.xml";
    writeFile(path, "previous");

    ScriptEngine unwritable; // a value the XML writer cannot hold
    // Both kinds of quote and a line feed in one value. saveMem() throws for this, but save() must
    // turn it into false and leave the old file and no temporary one.
    addTrigger(addEffect(unwritable.effects, "a", 0, 1), "t", "say \"hi\"\nit's", 0);
    EXPECT_FALSE(Script::SaveXML().save(path.c_str(), unwritable));
    EXPECT_EQ(readFile(path), "previous");
    EXPECT_FALSE(exists(path + ".tmp"));

    ScriptEngine engine;
    buildSample(engine);
    // save() does not create missing folders: it fails, and not even the first of them may appear.
    EXPECT_FALSE(Script::SaveXML().save((dir + "/no/such/folder/demo.xml").c_str(), engine));
    EXPECT_FALSE(exists(dir + "/no"));

    // The text is written, but cannot take the place of a folder.
    const std::string folder = dir + "/taken";
    ::mkdir(folder.c_str(), 0755);
    // The failure comes at the last step, after the text is complete, so this covers the removal
    // of the temporary file.
    EXPECT_FALSE(Script::SaveXML().save(folder.c_str(), engine));
    EXPECT_FALSE(exists(folder + ".tmp"));
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The folder must still be there as a folder, neither removed nor replaced by the file.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(ScriptFile, SavingChangesNothing) {
    ScriptEngine engine;
    buildSample(engine);
    engine.lastTime = 3.0f;
    // Marks the trigger as already fired, so that a save which re-armed it would be noticed.
    engine.effects[0]->triggers[0]->fired = 1;
    const std::string first = saveText(engine);
    EXPECT_EQ(saveText(engine), first);
    EXPECT_EQ(engine.lastTime, 3.0f);
    // Still 0 although the effects reach 20: saving must not run init().
    EXPECT_EQ(engine.endTime, 0.0f);
    EXPECT_EQ(engine.effects[0]->triggers[0]->fired, 1);
}
