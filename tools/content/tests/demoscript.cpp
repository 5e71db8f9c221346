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

struct Timeline {
    Script::ScriptEngine engine;
    Timeline() {
        const std::string text = Content::demoScriptText();
        Script::LoadXML loader;
        loaded = loader.loadMem(text.data(), static_cast<long>(text.size()), engine);
    }
    // The top-level effects that draw in the frame at time t, in drawing order.
    std::vector<const Script::Effect*> at(float t) const {
        std::vector<const Script::Effect*> active;
        for (const Script::Effect* e : engine.effects)
            if (e->start <= t && t < e->end)
                active.push_back(e);
        return active;
    }
    std::vector<const Script::Effect*> named(const std::string& name) const {
        std::vector<const Script::Effect*> found;
        for (const Script::Effect* e : engine.effects)
            if (e->name == name)
                found.push_back(e);
        return found;
    }
    bool loaded = false;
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
    for (const Script::Effect* e : timeline.engine.effects) {
        names.insert(e->name);
        EXPECT_TRUE(e->enabled) << e->name;
        EXPECT_LT(e->start, e->end) << e->name << " at " << e->start;
        for (const Script::Spline* s : e->splines)
            EXPECT_FALSE(s->type.empty()) << e->name << "'s spline " << s->name << " states no type";
    }
    const std::set<std::string> all = {"clear",   "blur",       "hypno",      "twister",    "particles",
                                       "static",  "lines",      "greetings",  "greetings2", "render2texture",
                                       "crash",   "ball",       "meta",       "drev",       "pixels",
                                       "stencil", "stencilop1", "stencilop2", "stencilop3", "circle",
                                       "podium",  "boolean",    "flash",      "sun",        "cubes",
                                       "havrune", "fire",       "overlay",    "infinity",   "lighting",
                                       "preball", "blood",      "yelvaran"};
    ASSERT_EQ(33u, all.size());
    EXPECT_EQ(all, names);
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
        for (const Script::Effect* e : timeline.engine.effects)
            begins = begins || (near(e->start, start) && e->name != "clear" && e->name != "overlay");
        EXPECT_TRUE(begins) << "no effect begins with the " << section.name << " at " << start << " s";
    }
    const std::vector<float> hits = impacts();
    auto onAnImpact = [&](float t) {
        return std::any_of(hits.begin(), hits.end(), [t](float h) { return near(h, t); });
    };
    int crashes = 0;
    for (const Script::Effect* e : timeline.named("crash"))
        for (const Script::Trigger* t : e->triggers)
            if (t->name == "crash") {
                EXPECT_TRUE(onAnImpact(e->start + t->start)) << "a crash at " << e->start + t->start << " s";
                ++crashes;
            }
    EXPECT_GE(crashes, 2);
    int changes = 0;
    for (const Script::Effect* e : timeline.named("yelvaran"))
        for (const Script::Trigger* t : e->triggers)
            if (t->name == "change" && onAnImpact(e->start + t->start))
                ++changes;
    EXPECT_GE(changes, 1) << "the logo turns on an impact";
    std::vector<float> hops;
    for (const Script::Effect* e : timeline.named("havrune"))
        for (const Script::Trigger* t : e->triggers)
            if (t->name == "jump")
                hops.push_back(e->start + t->start);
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
        for (const Script::Effect* e : timeline.named(name))
            for (const Script::Trigger* t : e->triggers)
                if (t->name == "text") {
                    named.insert(t->value);
                    EXPECT_NE(std::end(Letters::kGreets),
                              std::find(std::begin(Letters::kGreets), std::end(Letters::kGreets), t->value))
                        << t->value;
                }
    EXPECT_EQ(16u, named.size()) << "every name is greeted";
}

} // namespace
