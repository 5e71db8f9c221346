// The demo's timeline as the content tool writes it: every effect plays, the
// chains play as chains, the picture changes where the music does, and the
// demo ends with the soundtrack.
#include "ct_demoscript.h"

#include "letters.h"
#include "mu_plan.h"
#include "script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Music::Plan::kLengthSeconds;

// The names the demo binds, one effect object each: every one of them is set up
// in a loading step of its own.
const std::set<std::string> kBoundNames = {
    "clear",      "blur",           "hypno",      "twister", "particles", "static",   "lines",   "greetings",
    "greetings2", "render2texture", "crash",      "ball",    "meta",      "drev",     "pixels",  "stencil",
    "stencilop1", "stencilop2",     "stencilop3", "circle",  "podium",    "boolean",  "flash",   "sun",
    "cubes",      "havrune",        "fire",       "overlay", "infinity",  "lighting", "preball", "blood",
    "yelvaran"};

// An effect of the script, nested or not, with its span in the demo's time.
struct Placed {
    const Script::Effect* effect;
    float start;
    float end;
};

struct Timeline {
    Script::ScriptEngine engine;
    Timeline() {
        const std::string text = Content::demoScriptText();
        Script::LoadXML loader;
        loaded = loader.loadMem(text.data(), static_cast<long>(text.size()), engine);
    }
    // The effects that draw in the frame at time t, in drawing order: the
    // timeline's own walk, a nested effect right after the one it is nested in.
    std::vector<const Script::Effect*> at(float t) const {
        std::vector<const Script::Effect*> active;
        for (const Script::Effect* e : engine.effects)
            collect(*e, t, active);
        return active;
    }
    // Every effect in script order, nested ones after the one they are nested in.
    std::vector<Placed> all() const {
        std::vector<Placed> found;
        for (const Script::Effect* e : engine.effects)
            place(*e, 0.0f, found);
        return found;
    }
    std::vector<Placed> named(const std::string& name) const {
        std::vector<Placed> found;
        for (const Placed& p : all())
            if (p.effect->name == name)
                found.push_back(p);
        return found;
    }
    bool loaded = false;

private:
    static void collect(const Script::Effect& e, float t, std::vector<const Script::Effect*>& active) {
        if (!(e.enabled && e.start <= t && t < e.end))
            return;
        active.push_back(&e);
        for (const Script::Effect* child : e.children)
            collect(*child, t - e.start, active);
    }
    static void place(const Script::Effect& e, float from, std::vector<Placed>& found) {
        found.push_back({&e, from + e.start, from + e.end});
        for (const Script::Effect* child : e.children)
            place(*child, from + e.start, found);
    }
};

// Where in a frame's drawing order an effect of that name first stands (-1: nowhere).
int indexOf(const std::vector<const Script::Effect*>& frame, const std::string& name, int from = 0) {
    for (int i = from; i < static_cast<int>(frame.size()); ++i)
        if (frame[i]->name == name)
            return i;
    return -1;
}

std::vector<float> impacts() {
    std::vector<float> times;
    for (const Music::Accent& a : Music::Plan::kAccents)
        if (a.kind == Music::AccentKind::Impact)
            times.push_back(static_cast<float>(Music::Plan::seconds(a)));
    return times;
}

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

TEST(DemoScript, EveryNamePlaysAndTheDemoEndsWithTheSoundtrack) {
    const Timeline timeline;
    ASSERT_TRUE(timeline.loaded);
    EXPECT_FLOAT_EQ(static_cast<float>(kLengthSeconds), timeline.engine.endTime);
    std::set<std::string> names;
    for (const Placed& p : timeline.all()) {
        const Script::Effect* e = p.effect;
        names.insert(e->name);
        EXPECT_TRUE(e->enabled) << e->name;
        EXPECT_LT(p.start, p.end) << e->name << " at " << p.start;
        for (const Script::Spline* s : e->splines)
            EXPECT_FALSE(s->type.empty()) << e->name << "'s spline " << s->name << " states no type";
    }
    ASSERT_EQ(33u, kBoundNames.size());
    EXPECT_EQ(kBoundNames, names);
    // The frame picture lies over everything, from the first frame to the last.
    const Script::Effect* last = timeline.engine.effects.back();
    EXPECT_EQ("overlay", last->name);
    EXPECT_EQ(0.0f, last->start);
    EXPECT_FLOAT_EQ(static_cast<float>(kLengthSeconds), last->end);
}

// The frame is never left with the last one's picture: every frame begins with
// a clear, or with the cathedral, which covers the whole picture and clears the
// depth it needs itself.
TEST(DemoScript, EveryFrameStartsFromAClearOrTheCathedral) {
    const Timeline timeline;
    for (float t = 0.0f; t < kLengthSeconds; t += 0.05f) {
        const std::vector<const Script::Effect*> frame = timeline.at(t);
        ASSERT_FALSE(frame.empty()) << t;
        EXPECT_TRUE(frame.front()->name == "clear" || frame.front()->name == "podium")
            << t << " s begins with " << frame.front()->name;
        int clears = 0;
        for (const Script::Effect* e : frame)
            clears += e->name == "clear";
        EXPECT_LE(clears, 1) << t;
    }
}

// An effect that reads what another drew earlier in the frame plays after it,
// in the same frames: the captured picture, the cathedral's camera and depth,
// the boolean corner, the stencil marks of a shape.
TEST(DemoScript, TheChainsPlayAsChains) {
    const Timeline timeline;
    std::set<std::string> seen;
    for (float t = 0.0f; t < kLengthSeconds; t += 0.05f) {
        const std::vector<const Script::Effect*> frame = timeline.at(t);
        const std::pair<const char*, const char*> reads[] = {
            {"crash", "render2texture"}, {"meta", "podium"}, {"pixels", "boolean"}};
        for (const auto& chain : reads) {
            const int reader = indexOf(frame, chain.first);
            if (reader < 0)
                continue;
            const int source = indexOf(frame, chain.second);
            EXPECT_TRUE(source >= 0 && source < reader)
                << chain.first << " at " << t << " s without " << chain.second << " before it";
            seen.insert(chain.first);
        }
        for (int i = 0; i < static_cast<int>(frame.size()); ++i) {
            if (frame[i]->name.rfind("stencilop", 0) != 0)
                continue;
            // After a stencil, with at least one shape marking between them.
            int stencil = -1;
            for (int j = 0; j < i; ++j)
                if (frame[j]->name == "stencil")
                    stencil = j;
            EXPECT_GE(stencil, 0) << frame[i]->name << " at " << t << " s without a stencil before it";
            if (stencil >= 0 && frame[stencil + 1]->name.rfind("stencilop", 0) != 0)
                seen.insert(frame[i]->name);
        }
    }
    EXPECT_EQ((std::set<std::string>{"crash", "meta", "pixels", "stencilop1", "stencilop2", "stencilop3"}),
              seen)
        << "every chain plays at least once with a shape between stencil and stencilop";
}

// Every section of the soundtrack begins with a slot of its own, the crashes
// land on impacts, the logo turns at one, and the strip hops on the blips.
TEST(DemoScript, ThePictureChangesWhereTheMusicDoes) {
    const Timeline timeline;
    for (const Music::Section& section : Music::Plan::kSections) {
        const float start = static_cast<float>(Music::Plan::seconds(section.firstBar));
        bool begins = false;
        for (const Placed& p : timeline.all())
            begins =
                begins || (near(p.start, start) && p.effect->name != "clear" && p.effect->name != "overlay");
        EXPECT_TRUE(begins) << "no effect begins with the " << section.name << " at " << start << " s";
    }
    const std::vector<float> hits = impacts();
    auto onAnImpact = [&](float t) {
        return std::any_of(hits.begin(), hits.end(), [t](float h) { return near(h, t); });
    };
    int crashes = 0;
    for (const Placed& p : timeline.named("crash"))
        for (const Script::Trigger* t : p.effect->triggers)
            if (t->name == "crash") {
                EXPECT_TRUE(onAnImpact(p.start + t->start)) << "a crash at " << p.start + t->start << " s";
                ++crashes;
            }
    EXPECT_GE(crashes, 2);
    int changes = 0;
    for (const Placed& p : timeline.named("yelvaran"))
        for (const Script::Trigger* t : p.effect->triggers)
            if (t->name == "change" && onAnImpact(p.start + t->start))
                ++changes;
    EXPECT_GE(changes, 1) << "the logo turns on an impact";
    std::vector<float> hops;
    for (const Placed& p : timeline.named("havrune"))
        for (const Script::Trigger* t : p.effect->triggers)
            if (t->name == "jump")
                hops.push_back(p.start + t->start);
    std::vector<float> blips;
    for (const Music::Accent& a : Music::Plan::kAccents)
        if (a.kind == Music::AccentKind::Jump)
            blips.push_back(static_cast<float>(Music::Plan::seconds(a)));
    ASSERT_EQ(blips.size(), hops.size());
    for (size_t i = 0; i < hops.size(); ++i)
        EXPECT_TRUE(near(blips[i], hops[i])) << hops[i];
}

TEST(DemoScript, TheGreetingsNameRowsOfThePicture) {
    const Timeline timeline;
    std::set<std::string> named;
    for (const char* name : {"greetings", "greetings2"})
        for (const Placed& p : timeline.named(name))
            for (const Script::Trigger* t : p.effect->triggers)
                if (t->name == "text") {
                    named.insert(t->value);
                    EXPECT_NE(std::end(Letters::kGreets),
                              std::find(std::begin(Letters::kGreets), std::end(Letters::kGreets), t->value))
                        << t->value;
                }
    EXPECT_EQ(16u, named.size()) << "every name is greeted";
}

// The loading screen reveals its line over the script's top-level effects: after
// the setup of the i-th bound effect it shows characters 0 to trunc((n + 10) x
// i / M) of its n, for M top-level effects. So the script must be short enough
// for the last step, the one after the last bound name is set up, to show it all.
TEST(DemoScript, TheLastLoadingStepShowsTheWholeLoadingLine) {
    const Timeline timeline;
    const int n = static_cast<int>(std::string("entering yelvaran underground").size());
    const int lastStep = static_cast<int>(kBoundNames.size()) - 1;
    auto lastCharacterShown = [&](int topLevel) {
        // In float, as the runner divides and the loading screen multiplies.
        const float progress = static_cast<float>(lastStep) / static_cast<float>(topLevel);
        return static_cast<int>(static_cast<float>(n + 10) * progress);
    };
    int most = lastStep;
    while (lastCharacterShown(most + 1) >= n - 1)
        ++most;
    const int topLevel = static_cast<int>(timeline.engine.effects.size());
    EXPECT_GE(lastCharacterShown(topLevel), n - 1)
        << topLevel << " top-level effects; the line ends whole with at most " << most;
}

// Nesting an effect must change nothing it is given. It holds no trigger, since
// a seek back re-arms the triggers of top-level effects only. And at every float
// demo time it is active, with the local time and the progress, exactly when and
// as an effect over the same span at the top level would be: the timeline
// subtracts the host's start first, which must round nothing.
TEST(DemoScript, NestedEffectsHoldNoTriggerAndMeetEveryTimeAsTopLevelOnes) {
    const Timeline timeline;
    for (const Script::Effect* host : timeline.engine.effects)
        for (const Script::Effect* e : host->children) {
            const std::string what = e->name + " in " + host->name + " from " + std::to_string(host->start);
            EXPECT_TRUE(e->triggers.empty()) << what;
            EXPECT_TRUE(e->children.empty()) << what << ": the times below are checked one level deep";
            EXPECT_TRUE(0.0f <= e->start && e->end <= host->end - host->start) << what << " leaves its host";
            const float start = host->start + e->start, end = host->start + e->end;
            float t = start;
            for (int i = 0; i < 3; ++i)
                t = std::nextafter(t, -INFINITY);
            float stop = end;
            for (int i = 0; i < 3; ++i)
                stop = std::nextafter(stop, INFINITY);
            for (; t < stop; t = std::nextafter(t, INFINITY)) {
                const float local = t - host->start;
                const bool asNested =
                    host->start <= t && t < host->end && e->start <= local && local < e->end;
                const bool asTopLevel = start <= t && t < end;
                const bool same = asNested == asTopLevel &&
                                  (!asTopLevel ||
                                   (local - e->start == t - start &&
                                    (local - e->start) / (e->end - e->start) == (t - start) / (end - start)));
                if (!same) {
                    ADD_FAILURE() << what << " differs from a top-level one at " << t << " s";
                    break;
                }
            }
        }
}

} // namespace
