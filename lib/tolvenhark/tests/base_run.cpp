// The loading phase and the frame loop on SDL's software device with its dummy
// driver: counts, keys sent through SDL's queue, and every way out of run.
#include "base_stage.h"

#include "tn_exception.h"
#include "tn_hud.h"
#include "tn_minihud.h"

#include "script.h"

#include "ts_childprocess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using basetest::RecordingEffect;
using basetest::Stage;

namespace {

// Splices extra in just before the closing tag, so callers pass whole elements, such as a time or
// videodump line. The script is named script.xml in each demo built here, so a test has to put
// that file on its stage before it runs.
std::string softwareDemo(const std::string& extra = "") {
    return "<demo>\n<window caption=\"run\" width=\"64\" height=\"48\" type=\"software\"/>\n"
           "<music file=\"music.wav\"/>\n<script file=\"script.xml\"/>\n" +
           extra + "</demo>\n";
}

// Effects bound under name0, name1, ...; they outlive nothing but the runner's run.
struct Bound {
    // Each effect is allocated on its own, so its address holds while the vector grows. bind hands
    // out those addresses.
    explicit Bound(int count) {
        for (int i = 0; i < count; ++i)
            effects.push_back(std::make_unique<RecordingEffect>());
    }
    // Registers raw pointers and keeps ownership here. The tests declare Bound after Base, so the
    // effects are destroyed first, and nothing may call them once run has ended. The index is
    // appended to the name: bind(base, "s") with one effect gives "s0", the name the hand-written
    // scripts use.
    void bind(Tolvenhark::Base& base, const std::string& name) {
        for (size_t i = 0; i < effects.size(); ++i)
            base.addEffect(name + std::to_string(i), effects[i].get());
    }
    std::vector<std::unique_ptr<RecordingEffect>> effects;
};

// Keeps the order in which the triggers arrived and keeps duplicates, so entry i is the i-th
// trigger of that name. An empty result means that none was sent.
std::vector<std::string> valuesOf(const RecordingEffect& effect, const std::string& trigger) {
    std::vector<std::string> values;
    for (const RecordingEffect::Trigger& t : effect.triggers)
        if (t.name == trigger)
            values.push_back(t.value);
    return values;
}

} // namespace

// The two counts differ on purpose: 33 effects are bound and 40 are in the script, so each number
// checked below shows which of the two it was derived from.
TEST(BaseRun, LoadingCountsWith33BoundEffectsAndA40EffectScript) {
    Stage stage("loading");
    stage.file("script.xml", basetest::makeScript(40, "s", 0.0f, 0.05f));
    stage.config(softwareDemo());
    Tolvenhark::Base base;
    stage.addArchives(base);
    base.load("");
    Bound bound(33); // named e0..e32: no script effect uses them
    bound.bind(base, "e");
    RecordingEffect loading;
    // Has to be set before run, because the loading phase is part of run and drives this effect
    // from there.
    base.mLoadingEffect = &loading;
    base.run();

    for (const auto& effect : bound.effects) {
        EXPECT_EQ(effect->setups, 1) << "every bound effect is set up, used or not";
        EXPECT_TRUE(effect->isInitialised());
        EXPECT_EQ(effect->getDevice(), base.getDevice());
        EXPECT_TRUE(effect->updates.empty()) << "no script effect names it";
    }
    // The loading effect is set up by run as well, although it was never registered through
    // addEffect.
    EXPECT_EQ(loading.setups, 1);
    ASSERT_FALSE(loading.triggers.empty());
    // "max" comes before the other triggers and carries the 40 effects of the script, not the 33
    // that are bound.
    EXPECT_EQ(loading.triggers[0].name, "max");
    EXPECT_EQ(loading.triggers[0].value, "40");
    EXPECT_EQ(loading.triggers[0].time, 0.0f);

    const std::vector<std::string> percent = valuesOf(loading, "percent");
    const std::vector<std::string> index = valuesOf(loading, "index");
    // Fatal checks, since front, back and the loop over index below would read outside a shorter
    // vector.
    ASSERT_EQ(percent.size(), 33u);
    ASSERT_EQ(index.size(), 33u);
    EXPECT_EQ(percent.front(), "0.000000");
    // The percent value is a fraction of the bound effects, taken before the current one is set
    // up: 0/33 for the first, 1/33 = 0.030303 for the second and 32/33 = 0.969697 for the last, so
    // 1 is never reached.
    EXPECT_EQ(percent[1], "0.030303");
    EXPECT_EQ(percent.back(), "0.969697");
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(index[i], std::to_string(i));
    ASSERT_EQ(loading.updates.size(), 33u);
    EXPECT_FLOAT_EQ(loading.updates.front().progress, 0.0f);
    // Unlike percent, progress is measured against the script's count: the last of the 33 updates
    // has index 32, and 32/40 = 0.8.
    EXPECT_FLOAT_EQ(loading.updates.back().progress, 0.8f);
    EXPECT_FLOAT_EQ(loading.updates.back().deltaTime, 0.0f);
    EXPECT_EQ(base.getStream(), nullptr) << "run closes the stream when the timeline ends";
}

// Nothing queues a key here, so run has to return by itself when the only script effect ends at
// 0.3.
TEST(BaseRun, BoundEffectsAreDrivenUntilTheTimelineEnds) {
    Stage stage("drive");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 0.3f));
    stage.config(softwareDemo());
    Tolvenhark::Base base;
    stage.addArchives(base);
    base.load("");
    Bound bound(1);
    bound.bind(base, "s");
    base.run();
    const RecordingEffect& effect = *bound.effects[0];
    // Without an update the loop below would check nothing and the test would pass, so an empty
    // list stops it here.
    ASSERT_FALSE(effect.updates.empty());
    for (const RecordingEffect::Update& u : effect.updates) {
        EXPECT_GE(u.time, 0.0f);
        EXPECT_LT(u.time, 0.3f);
        // The effect starts at 0, so its progress is simply the time over its length of 0.3: an
        // update at 0.15 has to report 0.5. The end itself is excluded, which keeps progress below
        // 1.
        EXPECT_NEAR(u.progress, u.time / 0.3f, 1e-5f);
    }
    EXPECT_EQ(base.getStream(), nullptr);
    // With both HUDs hidden no time update is made and neither HUD hears of one.
    EXPECT_EQ(base.getHud()->mTime, 0.0f);
    EXPECT_EQ(base.getMiniHud()->mTime, 0.0f);
}

TEST(BaseRun, EscapeOrASignalDuringLoadingAbortsAndStillWritesTheConfigurationBack) {
    struct Case {
        const char* name;
        std::function<void()> interrupt;
    };
    const Case kCases[] = {
        {"escape", [] { basetest::pushKey(SDLK_ESCAPE); }},
        {"sigint", [] { std::raise(SIGINT); }},
    };
    for (const Case& c : kCases) {
        Stage stage(std::string("abort_") + c.name);
        stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 10.0f));
        stage.config(softwareDemo("<time start=\"2.5\"/>\n"));
        {
            Tolvenhark::Base base;
            stage.addArchives(base);
            base.load("");
            Bound bound(3);
            bound.bind(base, "s");
            c.interrupt();
            try {
                base.run();
                ADD_FAILURE() << c.name << " while loading must abort";
            } catch (const Tolvenhark::Exception& e) {
                EXPECT_STREQ(e.what(), "User aborted!") << c.name;
            }
            EXPECT_EQ(bound.effects[0]->setups, 0) << c.name;
            EXPECT_EQ(base.getStream(), nullptr) << "the stream is closed on this way out too";
        }
        EXPECT_NE(stage.config().find("<hud mini=\"off\""), std::string::npos) << c.name << stage.config();
    }
}

TEST(BaseRun, AnEffectsErrorEndsRunAndClosesTheStream) {
    Stage stage("effecterror");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 10.0f));
    stage.config(softwareDemo());
    Tolvenhark::Base base;
    stage.addArchives(base);
    base.load("");
    Bound bound(1);
    bound.bind(base, "s");
    // Throws from the very first update, in the middle of a frame. The exception has to pass
    // through run to the caller, with the stream closed on the way.
    bound.effects[0]->onUpdate = [](RecordingEffect&) { throw Tolvenhark::Exception("effect broke"); };
    EXPECT_THROW(base.run(), Tolvenhark::Exception);
    EXPECT_EQ(base.getStream(), nullptr);
}

// Keys pushed during one frame are read in the next, in the order pushed. The timeline lasts 30
// seconds, so that its end does not stop the run before the second Escape does.
TEST(BaseRun, EscapeEndsTheLoopOnlyWhileTheHudIsHidden) {
    Stage stage("escape");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 30.0f));
    stage.config(softwareDemo());
    Tolvenhark::Base base;
    stage.addArchives(base);
    base.load("");
    Bound bound(1);
    bound.bind(base, "s");
    RecordingEffect& effect = *bound.effects[0];
    int frames = 0;
    // If the first Escape ended the loop, frames would stop at 3 while this is still -1, and the
    // comparison after run would fail.
    int escapedAt = -1;
    effect.onUpdate = [&](RecordingEffect&) {
        ++frames;
        if (frames == 2) {
            // Tab has to go first: the HUD is already showing when the Escape behind it is read,
            // so the loop goes on.
            basetest::pushKey(SDLK_TAB); // show the editing HUD
            basetest::pushKey(SDLK_ESCAPE);
        }
        if (frames == 6) {
            EXPECT_TRUE(base.getHud()->mVisible);
            // The same two keys now have the opposite effect: Tab hides the HUD, so the Escape
            // finds it hidden and ends the loop. Pushed in frame 6, they are read in frame 7, the
            // last one.
            basetest::pushKey(SDLK_TAB);
            basetest::pushKey(SDLK_ESCAPE);
            escapedAt = frames;
        }
    };
    base.run();
    // The frame that reads the Escape is still drawn.
    EXPECT_EQ(frames, escapedAt + 1);
    EXPECT_FALSE(base.getHud()->mVisible);
}

// Works as a script by frame number: each case checks what the keys of the frame before did, then
// pushes the keys for the next one. A key added to a case therefore needs its check in the
// following case.
TEST(BaseRun, GlobalKeysThroughTheQueue) {
    Stage stage("keys");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 30.0f));
    stage.config(softwareDemo("<time start=\"1\"/>\n"));
    {
        Tolvenhark::Base base;
        stage.addArchives(base);
        base.load("");
        Bound bound(1);
        bound.bind(base, "s");
        int frames = 0;
        float pausedAt = 0.0f;
        bound.effects[0]->onUpdate = [&](RecordingEffect& effect) {
            ++frames;
            switch (frames) {
            case 1:
                EXPECT_NEAR(effect.updates.back().time, 1.0f, 0.25f) << "the music starts at the start time";
                basetest::pushKey(SDLK_SPACE);
                break;
            case 2:
                EXPECT_TRUE(base.isPaused());
                // Taken before the seek is queued, so that the next frame can compare the held
                // time with where the pause began.
                pausedAt = base.getHeldTime();
                basetest::pushKey(SDLK_PAGEUP, KMOD_LCTRL);
                basetest::pushKey(SDLK_m);
                basetest::pushKey(SDLK_f);
                break;
            case 3: {
                // Paused: the seek only moves the held time, and the shown time with it.
                const float step = 5.0f * base.getHud()->getTimePerPixel() * 2.0f;
                EXPECT_FLOAT_EQ(base.getHeldTime(), pausedAt + step);
                EXPECT_FLOAT_EQ(effect.updates.back().time, pausedAt + step);
                EXPECT_TRUE(base.isMuted());
                EXPECT_TRUE(base.getMiniHud()->mVisible);
                basetest::pushKey(SDLK_p, KMOD_LCTRL); // mark the held time as start
                // A time update is due once a HUD pixel of time has passed.
                SDL_Delay(static_cast<Uint32>(1000.0f * base.getHud()->getTimePerPixel()) + 20);
                break;
            }
            case 4:
                EXPECT_FLOAT_EQ(base.getStartTime(), base.getHeldTime());
                // Shown since the third frame, the mini HUD is fed the demo time.
                EXPECT_FLOAT_EQ(base.getMiniHud()->mTime, base.getHeldTime());
                basetest::pushKey(SDLK_p, KMOD_LALT); // start 0 and jump there
                basetest::pushKey(SDLK_SPACE);        // resume
                break;
            case 5:
                EXPECT_FALSE(base.isPaused());
                EXPECT_FLOAT_EQ(base.getStartTime(), 0.0f);
                // The first frame was within 0.25 of 1, and the seek only added to that. A time
                // below 0.75 thus shows that playing resumed from 0, and not merely that the start
                // mark was changed.
                EXPECT_LT(effect.updates.back().time, 0.75f);
                basetest::pushKey(SDLK_ESCAPE);
                break;
            default:
                break;
            }
        };
        base.run();
        // The Escape pushed in frame 5 is read in frame 6, which still updates the effect.
        EXPECT_EQ(frames, 6);
    }
    const std::string written = stage.config();
    // The stage asked for a start of 1, so this value can only come from the Alt+P above. The
    // other two checks cover the M and F keys of the second frame.
    EXPECT_NE(written.find("start=\"0.00\""), std::string::npos) << written;
    EXPECT_NE(written.find("mute=\"on\""), std::string::npos) << written;
    EXPECT_NE(written.find("mini=\"on\""), std::string::npos) << written;
}

namespace {

// Runs the stage's demo: the first frames call the steps in order, which may change
// the timeline and queue keys (read at the next frame); Escape follows the last
// step. Returns what the runner said on standard error, through its destruction.
std::string runSteps(Stage& stage, const std::vector<std::function<void(Tolvenhark::Base&)>>& steps) {
    testing::internal::CaptureStderr();
    {
        Tolvenhark::Base base;
        stage.addArchives(base);
        base.load("");
        Bound bound(1);
        bound.bind(base, "s");
        size_t frame = 0;
        bound.effects[0]->onUpdate = [&](RecordingEffect&) {
            if (frame < steps.size())
                steps[frame](base);
            if (frame == steps.size())
                basetest::pushKey(SDLK_ESCAPE);
            ++frame;
        };
        base.run();
    }
    return testing::internal::GetCapturedStderr();
}

// Runs the stage's demo for a few frames: the first frame calls edit (which may
// change the timeline) and queues keys; the run ends with Escape. Returns what the
// runner said on standard error, through its destruction.
std::string runWithKeys(Stage& stage, const std::function<void(Tolvenhark::Base&)>& edit,
                        const std::vector<std::pair<SDLKey, SDLMod>>& keys) {
    return runSteps(stage, {[&](Tolvenhark::Base& base) {
                        if (edit)
                            edit(base);
                        for (const auto& key : keys)
                            basetest::pushKey(key.first, key.second);
                    }});
}

// Holds every name a copy of the script could take, with folders, which no file replaces.
void takeEveryCopyName(const Stage& stage, const char* suffix) {
    for (int number = 0; number < AM::kCopyNames; ++number)
        std::filesystem::create_directory(stage.root + AM::copyName("script.xml", suffix, number));
}

// The edit that the save tests look for: the first effect's start goes from 0 to 0.25, which the
// saver writes as start="0.25". Throws if the timeline has no effect.
void moveFirstEffect(Tolvenhark::Base& base) {
    base.getScriptEngine().effects.at(0)->start = 0.25f;
}

const std::pair<SDLKey, SDLMod> kSave = {SDLK_s, KMOD_LCTRL};

} // namespace

TEST(BaseRun, CtrlSSavesTheScriptIntoTheFirstArchive) {
    Stage stage("save");
    const std::string script = "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\">\n"
                               "<trigger name=\"go\" start=\"0.5\" value=\"x\"/>\n</effect>\n</script>\n";
    stage.file("script.xml", script);
    stage.config(softwareDemo());
    std::string timeline;
    // The timeline is written to a string before Ctrl+S is read, so the saved file can be compared
    // with it byte for byte.
    runWithKeys(stage,
                [&](Tolvenhark::Base& base) { timeline = Script::SaveXML().saveMem(base.getScriptEngine()); },
                {kSave});
    Script::ScriptEngine engine;
    const std::string saved = basetest::readText(stage.root + "script.xml");
    EXPECT_NE(saved, script) << "written by the script saver";
    EXPECT_EQ(saved, timeline);
    ASSERT_TRUE(Script::LoadXML().loadMem(saved.data(), static_cast<long>(saved.size()), engine));
    ASSERT_EQ(engine.effects.size(), 1u);
}

TEST(BaseRun, AScriptThatLoadedInPartIsNotSavedOver) {
    Stage stage("partial");
    // The second effect's spline has no keys: the loader stops there.
    const std::string script =
        "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n"
        "<effect name=\"s1\" start=\"0\" end=\"30\">\n<spline name=\"v\"/>\n</effect>\n"
        "<effect name=\"s2\" start=\"0\" end=\"30\"/>\n</script>\n";
    stage.file("script.xml", script);
    stage.config(softwareDemo());
    // The note about the partial load goes to standard output, while the refusal to save goes to
    // standard error, which runWithKeys captures. Both streams are needed here.
    testing::internal::CaptureStdout();
    // The part that loaded plays to its own end, not only to its first frame.
    const std::string warned = runWithKeys(
        stage, [](Tolvenhark::Base& base) { EXPECT_FLOAT_EQ(30.0f, base.getScriptEngine().endTime); },
        {kSave});
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("[Tolvenhark] The scriptfile 'script.xml' loaded only in part"), std::string::npos)
        << said;
    EXPECT_NE(warned.find("Not saving 'script.xml'"), std::string::npos) << warned;
    EXPECT_EQ(warned.find(".unsaved"), std::string::npos) << "nothing was edited: " << warned;
    EXPECT_EQ(basetest::readText(stage.root + "script.xml"), script);
}

// A line feed in an effect's name makes the writer refuse the whole timeline. Both Ctrl+S and the
// exit run into this, each with its own message, and the script on disk stays as it was.
TEST(BaseRun, AScriptTheWriterCannotHoldIsReportedNotSaved) {
    Stage stage("unsavable");
    const std::string script = "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\">\n"
                               "<trigger name=\"go\" start=\"0.5\" value=\"x\"/>\n</effect>\n</script>\n";
    stage.file("script.xml", script);
    stage.config(softwareDemo());
    // As the editing HUD might leave it: a value with a line feed.
    const std::string said = runWithKeys(
        stage, [](Tolvenhark::Base& base) { base.getScriptEngine().effects.at(0)->name = "two\nlines"; },
        {kSave});
    EXPECT_NE(said.find("Could not save the scriptfile 'script.xml'"), std::string::npos) << said;
    // The exit cannot keep such edits either, and says so.
    EXPECT_NE(said.find("[Tolvenhark] The timeline's unsaved edits cannot be written: "), std::string::npos)
        << said;
    EXPECT_EQ(basetest::readText(stage.root + "script.xml"), script);
}

TEST(BaseRun, WithoutMusicTheTickClockKeepsTheTime) {
    Stage stage("nomusic");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 0.2f));
    stage.config("<demo>\n<window caption=\"quiet\" width=\"64\" height=\"48\" type=\"software\"/>\n"
                 "<script file=\"script.xml\"/>\n<time start=\"0.1\"/>\n</demo>\n");
    Tolvenhark::Base base;
    stage.addArchives(base);
    base.load("");
    // Already null after load, before run could have closed anything, because this configuration
    // has no music element.
    EXPECT_EQ(base.getStream(), nullptr);
    Bound bound(1);
    bound.bind(base, "s");
    base.run();
    const RecordingEffect& effect = *bound.effects[0];
    ASSERT_FALSE(effect.updates.empty());
    EXPECT_NEAR(effect.updates.front().time, 0.1f, 0.1f);
    EXPECT_LT(effect.updates.back().time, 0.2f);
}

TEST(BaseRun, ASaveThatWouldDropHandWrittenContentKeepsThePreviousFileOnce) {
    Stage stage("backup");
    const std::string script = "<?xml version=\"1.0\"?>\n<!-- the intro, by hand -->\n<script>\n"
                               "<effect name=\"s0\" start=\"0\" end=\"30\" colour=\"red\"/>\n</script>\n";
    stage.file("script.xml", script);
    stage.config(softwareDemo());
    // Two saves in one run: the first replaces the hand-written file and makes the backup, the
    // second meets a file that the saver itself wrote.
    const std::string said = runWithKeys(stage, moveFirstEffect, {kSave, kSave});
    const std::string note =
        "[Tolvenhark] Saving '../script.xml' drops the XML declaration before the script, "
        "which the timeline does not hold: the previous file is kept as '../script.xml.bak'\n";
    EXPECT_NE(said.find(note), std::string::npos) << said;
    // The first and last place of the note are the same, so it was printed once. A second backup
    // would also have replaced the hand-written text in the .bak file, which is checked next.
    EXPECT_EQ(said.find(note), said.rfind(note)) << "the second save drops nothing more: " << said;
    EXPECT_EQ(basetest::readText(stage.root + "script.xml.bak"), script);
    const std::string saved = basetest::readText(stage.root + "script.xml");
    EXPECT_NE(saved.find("start=\"0.25\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("colour"), std::string::npos) << "the format stays as it is";
    EXPECT_FALSE(std::filesystem::exists(stage.root + "script.xml.unsaved")) << "everything was saved";
}

TEST(BaseRun, ASaveWhoseBackupCannotBeWrittenDoesNotHappen) {
    Stage stage("nobackup");
    const std::string script =
        "<script>\n<!-- kept -->\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n";
    stage.file("script.xml", script);
    takeEveryCopyName(stage, ".bak");
    stage.config(softwareDemo());
    const std::string said = runWithKeys(stage, moveFirstEffect, {kSave});
    EXPECT_NE(said.find("[Tolvenhark] Not saving '../script.xml': the timeline does not hold a comment in "
                        "'script' of it, and the copy '../script.xml.bak' could not be written: no free "
                        "name for a copy: '../script.xml.bak' to '../script.xml.999.bak' are all taken\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(basetest::readText(stage.root + "script.xml"), script);
    // The edit is not lost for all that: the exit keeps it.
    EXPECT_NE(basetest::readText(stage.root + "script.xml.unsaved").find("start=\"0.25\""),
              std::string::npos);
}

TEST(BaseRun, EditsNotSavedAtExitGoBesideTheScriptNeverOverIt) {
    const std::string script = "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n";
    struct Case {
        const char* name;
        bool edit;
        bool save;
        bool scriptFolderTakesIt;
        const char* expected; // the note on standard error, "" for none
    };
    const Case kCases[] = {
        {"untouched", false, false, true, ""},
        {"savedthenquit", true, true, true, ""},
        {"quit", true, false, true,
         "[Tolvenhark] The timeline has edits that were not saved: they are in '../script.xml.unsaved'\n"},
        {"elsewhere", true, false, false,
         "[Tolvenhark] The timeline has edits that were not saved: they are in "
         "'../screenshots/script.xml.unsaved' (not beside the script: ../script.xml.unsaved: no free name "
         "for a copy: '../script.xml.unsaved' to '../script.xml.999.unsaved' are all taken)\n"},
    };
    for (const Case& c : kCases) {
        Stage stage(std::string("unsaved_") + c.name);
        stage.file("script.xml", script);
        if (!c.scriptFolderTakesIt)
            takeEveryCopyName(stage, ".unsaved");
        stage.config(softwareDemo());
        std::vector<std::pair<SDLKey, SDLMod>> keys;
        if (c.save)
            keys.push_back(kSave);
        const std::string said = runWithKeys(stage, c.edit ? moveFirstEffect : nullptr, keys);
        const std::string where =
            c.scriptFolderTakesIt ? "script.xml.unsaved" : "screenshots/script.xml.unsaved";
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(said.find("unsaved"), std::string::npos) << c.name << ": " << said;
            EXPECT_FALSE(std::filesystem::is_regular_file(stage.root + where)) << c.name;
        } else {
            EXPECT_NE(said.find(c.expected), std::string::npos) << c.name << ": " << said;
            const std::string kept = basetest::readText(stage.root + where);
            EXPECT_NE(kept.find("start=\"0.25\""), std::string::npos) << c.name << ": " << kept;
            EXPECT_EQ(basetest::readText(stage.root + "script.xml"), script) << c.name;
        }
        if (c.save) {
            EXPECT_NE(basetest::readText(stage.root + "script.xml").find("start=\"0.25\""),
                      std::string::npos);
        }
    }
}

TEST(BaseRun, AScreenshotThatCannotBeWrittenSaysWhere) {
    Stage stage("noshots");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 30.0f));
    stage.config(softwareDemo());
    // Removed after the stage is built and before the run, so the write fails for want of its
    // folder. The plain S key takes the screenshot, where S with Ctrl would save the script.
    std::filesystem::remove_all(stage.root + "screenshots");
    const std::string said = runWithKeys(stage, nullptr, {{SDLK_s, KMOD_NONE}});
    EXPECT_NE(
        said.find("[Tolvenhark] Could not write the screenshot '../screenshots/screenshot.png': cannot make "
                  "a file beside '../screenshots/screenshot.png': No such file or directory\n"),
        std::string::npos)
        << said;
}

// Nothing queues an Escape here, so it is the failed frame that has to end the run. The effect is
// updated before its frame is written, which is why one update is counted and not none.
TEST(BaseRun, AVideoDumpStopsAtItsFirstLostFrameAndTheConfigurationIsStillWritten) {
    Stage stage("lostframes");
    stage.file("script.xml", basetest::makeScript(1, "s", 0.0f, 30.0f));
    stage.config(softwareDemo("<videodump name=\"frame.png\" fps=\"25\"/>\n<time start=\"1.5\"/>\n"));
    std::filesystem::remove_all(stage.root + "screenshots");
    std::string error;
    {
        Tolvenhark::Base base;
        stage.addArchives(base);
        base.load("");
        Bound bound(1);
        bound.bind(base, "s");
        try {
            base.run();
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(bound.effects[0]->updates.size(), 1u) << "no frame after the lost one";
    }
    // The frame number goes between the name and its extension, padded to ten digits and counted
    // from 0: frame.png becomes frame.0000000000.png. Had run not thrown, error would still be
    // empty and this would fail.
    EXPECT_EQ(error, "Could not write frame '../screenshots/frame.0000000000.png': cannot make a file beside "
                     "'../screenshots/frame.0000000000.png': No such file or directory");
    // The stage wrote the start as 1.5 and the runner writes two decimals, so "1.50" shows that
    // the file was written anew after the error.
    EXPECT_NE(stage.config().find("start=\"1.50\""), std::string::npos) << stage.config();
}

namespace {

unsigned modeOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 01000;
}

size_t count(const std::string& text, const std::string& what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

} // namespace

TEST(BaseRun, EachRunKeepsItsCopiesUnderNamesOfTheirOwnWithTheScriptsMode) {
    // Between the runs the script is edited by hand again, and its mode changed.
    struct Run {
        const char* script;
        mode_t mode;
        mode_t umask; // what a new file would get otherwise
        float unsavedEnd;
        const char* backup;
        const char* recovery;
    };
    const Run kRuns[] = {
        {"<script>\n<!-- first -->\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n", 0600, 022,
         21.0f, "script.xml.bak", "script.xml.unsaved"},
        {"<script>\n<!-- second -->\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n", 0640, 077,
         22.0f, "script.xml.1.bak", "script.xml.1.unsaved"},
    };
    Stage stage("copies");
    stage.config(softwareDemo());
    for (const Run& run : kRuns) {
        stage.file("script.xml", run.script);
        ASSERT_EQ(chmod((stage.root + "script.xml").c_str(), run.mode), 0);
        const mode_t previous = umask(run.umask);
        // A save that drops the comment, then an edit left unsaved.
        const std::string said = runSteps(
            stage,
            {[](Tolvenhark::Base& base) {
                 moveFirstEffect(base);
                 basetest::pushKey(SDLK_s, KMOD_LCTRL);
             },
             [&run](Tolvenhark::Base& base) { base.getScriptEngine().effects.at(0)->end = run.unsavedEnd; }});
        umask(previous);
        EXPECT_NE(said.find("the previous file is kept as '../" + std::string(run.backup) + "'\n"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("they are in '../" + std::string(run.recovery) + "'\n"), std::string::npos)
            << said;
        EXPECT_EQ(basetest::readText(stage.root + run.backup), run.script);
        EXPECT_EQ(modeOf(stage.root + run.backup), run.mode) << run.backup;
        EXPECT_EQ(modeOf(stage.root + run.recovery), run.mode) << run.recovery;
        EXPECT_EQ(modeOf(stage.root + "script.xml"), run.mode);
    }
    // The first run's copies are as it left them.
    EXPECT_EQ(basetest::readText(stage.root + "script.xml.bak"), kRuns[0].script);
    EXPECT_NE(basetest::readText(stage.root + "script.xml.unsaved").find("end=\"21\""), std::string::npos);
    EXPECT_NE(basetest::readText(stage.root + "script.xml.1.unsaved").find("end=\"22\""), std::string::npos);
}

TEST(BaseRun, AReadOnlyScriptIsNotSavedOverAndItsEditsAreKept) {
    Stage stage("readonly");
    const std::string script = "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n";
    stage.file("script.xml", script);
    // Read-only by its bits, for root too, though root could write it.
    ASSERT_EQ(chmod((stage.root + "script.xml").c_str(), 0444), 0);
    stage.config(softwareDemo());
    const std::string said = runWithKeys(stage, moveFirstEffect, {kSave});
    EXPECT_NE(said.find("[Tolvenhark] Not saving '../script.xml': the file is read-only\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(basetest::readText(stage.root + "script.xml"), script);
    EXPECT_NE(basetest::readText(stage.root + "script.xml.unsaved").find("start=\"0.25\""),
              std::string::npos);
    EXPECT_EQ(modeOf(stage.root + "script.xml.unsaved"), 0444u);
}

TEST(BaseRun, ASignalKeepsTheEditsAtOnceAndThenActsAsTheQuitEvent) {
    Stage stage("signals");
    stage.file("script.xml", "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n");
    stage.config(softwareDemo());
    const std::string recovery = stage.root + "script.xml.unsaved";
    std::string keptAtOnce;
    const std::string said = runSteps(
        stage, {[](Tolvenhark::Base&) { basetest::pushKey(SDLK_TAB); },
                [](Tolvenhark::Base& base) {
                    moveFirstEffect(base);
                    std::raise(SIGTERM);
                },
                // The HUD is shown: the signal's quit is the HUD's, and the run goes on.
                [&](Tolvenhark::Base& base) {
                    keptAtOnce = basetest::readText(recovery);
                    base.getScriptEngine().effects.at(0)->end = 21.0f;
                    basetest::pushKey(SDLK_TAB);
                },
                [](Tolvenhark::Base&) { std::raise(SIGHUP); },
                [](Tolvenhark::Base&) {}, // the frame that reads the quit is still drawn
                [](Tolvenhark::Base&) { ADD_FAILURE() << "SIGHUP with the HUD hidden ends the run"; }});
    EXPECT_NE(keptAtOnce.find("start=\"0.25\""), std::string::npos) << keptAtOnce;
    EXPECT_EQ(keptAtOnce.find("end=\"21\""), std::string::npos) << keptAtOnce;
    // One run, one recovery file: the later edits replace the earlier ones.
    EXPECT_NE(basetest::readText(recovery).find("end=\"21\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(stage.root + "script.xml.1.unsaved"));
    EXPECT_EQ(count(said, "they are in '../script.xml.unsaved'\n"), 2u) << said;
}

namespace {

// Runs action in a child that may write the stage's files but add none beside
// them (as root the child becomes nobody, which then owns those files), and
// returns what it returned.
std::string inStageThatTakesNoNewFiles(const Stage& stage, const std::function<std::string()>& action) {
    const bool root = geteuid() == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(stage.root))
        if (root && chown(entry.path().c_str(), TestSupport::kNobody, TestSupport::kNobody) != 0)
            return "<chown failed>";
    if (chmod(stage.root.c_str(), root ? 0755 : 0555) != 0)
        return "<chmod failed>";
    const std::string said = TestSupport::runInChild(action, root);
    chmod(stage.root.c_str(), 0755);
    return said;
}

} // namespace

TEST(BaseRun, ARewriteInPlaceKeepsTheOldFileInTheWriteArchiveOrDoesNotHappen) {
    const std::string script = "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n</script>\n";
    const std::string config = softwareDemo("<time start=\"1.5\"/>\n");
    struct Case {
        const char* name;
        bool writeArchive;
        std::vector<const char*> notes;
    };
    const Case kCases[] = {
        {"spare", true, {}},
        {"nospare",
         false,
         {"[Tolvenhark] Could not write the scriptfile '../script.xml': cannot rewrite '../script.xml' in "
          "place: "
          "no copy of it can be kept meanwhile: cannot make a file beside '../screenshots/script.xml.old': "
          "No "
          "such file or directory\n",
          "[Tolvenhark] Could not write '../tolvenhark.xml': cannot rewrite '../tolvenhark.xml' in place: no "
          "copy of "
          "it can be kept meanwhile: cannot make a file beside '../screenshots/tolvenhark.xml.old': No such "
          "file or directory\n"}},
    };
    for (const Case& c : kCases) {
        Stage stage(std::string("inplace_") + c.name);
        stage.file("script.xml", script);
        ASSERT_EQ(chmod((stage.root + "script.xml").c_str(), 0600), 0);
        stage.config(config);
        if (!c.writeArchive)
            std::filesystem::remove_all(stage.root + "screenshots");
        const std::string said =
            inStageThatTakesNoNewFiles(stage, [&] { return runWithKeys(stage, moveFirstEffect, {kSave}); });
        for (const char* note : c.notes)
            EXPECT_NE(said.find(note), std::string::npos) << c.name << ": " << said;
        if (c.writeArchive) {
            EXPECT_NE(basetest::readText(stage.root + "script.xml").find("start=\"0.25\""), std::string::npos)
                << c.name << ": " << said;
            EXPECT_NE(stage.config().find("start=\"1.50\""), std::string::npos) << stage.config();
            EXPECT_TRUE(std::filesystem::is_empty(stage.root + "screenshots"))
                << "the copies go once rewritten";
        } else {
            EXPECT_EQ(basetest::readText(stage.root + "script.xml"), script) << c.name;
            EXPECT_EQ(stage.config(), config) << c.name;
        }
        EXPECT_EQ(modeOf(stage.root + "script.xml"), 0600u) << c.name;
    }
}
