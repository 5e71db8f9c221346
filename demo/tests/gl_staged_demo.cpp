// The demo program itself, started from the bin/ folder of a stage laid out by
// the content tool, under the display the test command provides.
#include "stagerun.h"

#include "am.h"
#include "am_archivezip.h"
#include "ts_gltest.h"
#include "y3d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

using StageRun::readText;

// Two seconds: a flash from white to nothing over a dark red background.
const char* const kShortScript = R"(<script>
	<effect name="clear" start="0" end="2">
		<trigger start="0" name="color" value="064000000"/>
	</effect>
	<effect name="flash" start="0" end="2">
		<trigger start="0" name="r" value="1"/>
		<trigger start="0" name="g" value="1"/>
		<trigger start="0" name="b" value="1"/>
	</effect>
</script>
)";

// Three seconds that cross both scenes, at a fixed step: the abyss, then the
// cathedral with the circle drawn over it in the same frames, the frame picture
// over everything.
const char* const kSceneScript = R"(<script>
	<effect name="clear" start="0" end="3">
		<trigger start="0" name="color" value="008012034"/>
	</effect>
	<effect name="drev" start="0" end="1"/>
	<effect name="podium" start="1" end="3"/>
	<effect name="circle" start="2" end="3"/>
	<effect name="overlay" start="0" end="3"/>
</script>
)";

class StagedDemo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestSupport::haveDisplay())
            GTEST_SKIP() << "no X display: run under xvfb-run";
        staged.reset(new StageRun::Stage(
            fs::path(YD_OUTPUT_DIR) /
            ("staged_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))));
        stage = staged->folder();
    }

    void layOut(int videoDumpFps, const char* script = kShortScript) {
        ASSERT_TRUE(staged->layOut(videoDumpFps, script));
    }
    int run(const std::string& before = "") { return staged->run(before); }
    std::vector<fs::path> frames() const { return staged->frames(); }

    std::unique_ptr<StageRun::Stage> staged;
    fs::path stage;
};

double meanBrightness(const AM::Image& frame) {
    const unsigned char* p = frame->getData();
    const size_t n = static_cast<size_t>(frame->getWidth()) * frame->getHeight();
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += p[i * 4] + p[i * 4 + 1] + p[i * 4 + 2];
    return sum / (3.0 * n);
}

TEST_F(StagedDemo, AVideoDumpWritesEveryFrameOfTheScriptAndTheFlashFades) {
    layOut(10);
    ASSERT_EQ(0, run()) << readText(stage / "run.err");
    const std::vector<fs::path> dumped = frames();
    // Each frame is 0.1 s after the one before, from 0.1 on; summed in float the
    // times pass 2.0 on the 20th frame, which is still drawn and ends the run.
    ASSERT_EQ(20u, dumped.size());
    EXPECT_EQ("quenmaravostil.0000000000.png", dumped.front().filename().string());

    AM::ArchiveManager archives;
    archives.addArchive((stage / "screenshots").string() + "/");
    double previous = 1e9;
    for (size_t i = 0; i + 1 < dumped.size(); i += 5) {
        AM::Image frame = archives.loadImage(dumped[i].filename().string(), -1, true);
        ASSERT_EQ(800, frame->getWidth());
        ASSERT_EQ(600, frame->getHeight());
        const double brightness = meanBrightness(frame);
        EXPECT_LT(brightness, previous) << dumped[i];
        previous = brightness;
    }
    AM::Image first = archives.loadImage(dumped.front().filename().string(), -1, true);
    EXPECT_GT(meanBrightness(first), 200.0); // nearly all white
    AM::Image last = archives.loadImage(dumped[dumped.size() - 2].filename().string(), -1, true);
    EXPECT_LT(meanBrightness(last), 40.0); // the dark red background shows through
    EXPECT_GT(meanBrightness(last), 5.0);  // but the picture is not blank
}

// Every frame is a function of the script and the step alone: nothing of the run
// (heap addresses, what the effect before left in the GL state) may show.
TEST_F(StagedDemo, TwoDumpsOfOneScriptAreByteIdentical) {
    layOut(10, kSceneScript);
    std::vector<std::string> first;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(0, run()) << readText(stage / "run.err");
        const std::vector<fs::path> dumped = frames();
        // Summed in float, the 30th step stays a hair below 3.0: the 31st ends the run.
        ASSERT_EQ(31u, dumped.size());
        for (size_t i = 0; i < dumped.size(); ++i) {
            const std::string bytes = readText(dumped[i]);
            if (pass == 0)
                first.push_back(bytes);
            else
                EXPECT_TRUE(bytes == first[i]) << dumped[i].filename() << " differs between the two runs";
        }
        staged->clearFrames();
    }
}

TEST_F(StagedDemo, AMissingMusicFileStopsTheStartAndLeavesTheConfigurationAlone) {
    layOut(10);
    std::string config = readText(stage / "tolvenhark.xml");
    const std::string from = "quenmaravostil.ogg";
    config.replace(config.find(from), from.size(), "no_such_music.ogg");
    std::ofstream(stage / "tolvenhark.xml", std::ios::binary) << config;
    EXPECT_EQ(1, run());
    EXPECT_EQ("Error: [Tolvenhark] Could not find music in 'no_such_music.ogg'\n",
              readText(stage / "run.err"));
    EXPECT_EQ(config, readText(stage / "tolvenhark.xml"));
}

// A music or scene file that is broken stops the start with an error that names
// the file and what in it is wrong; the configuration stays as it was.
TEST_F(StagedDemo, ABrokenMusicOrSceneFileStopsTheStartNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        std::string expected; // the start of run.err
        std::string alsoSaid;
    };
    const Case cases[] = {
        {"cutmusic",
         [](const fs::path& stage) {
             // Found in the stage's first folder before the archive's own.
             AM::ArchiveManager zip;
             zip.addArchive("zip://" + (stage / "quenmaravostil.yqd").string());
             AM::File music = zip.readFile("quenmaravostil.ogg");
             ASSERT_FALSE(music.isNull());
             std::ofstream(stage / "quenmaravostil.ogg", std::ios::binary)
                 .write(reinterpret_cast<const char*>(music->data), 40);
         },
         "Error: [Tolvenhark] FMOD-ERROR; 'quenmaravostil.ogg': The stream is a damaged or truncated Ogg "
         "Vorbis "
         "stream and cannot be decoded (it ends inside its headers)\n",
         ""},
        {"badindex",
         [](const fs::path& stage) {
             const std::string path = (stage / "data" / "avgrund.y3d").string();
             const std::string bytes = readText(path);
             y3d::Manager scene;
             scene.load(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
             for (y3d::Mesh* mesh : scene.mMeshes)
                 (*mesh->mSubmeshes.front()->mIndices)[0] = y3d::Index(134217759);
             ASSERT_TRUE(scene.save(path));
         },
         "Error: 'avgrund.y3d': The mesh '",
         "' cannot be uploaded: index 0 is 134217759, but there are only "},
    };
    for (const Case& c : cases) {
        StageRun::Stage broken(stage.string() + "_" + c.name);
        ASSERT_TRUE(broken.layOut(10, kShortScript));
        c.breakIt(broken.folder());
        const std::string config = readText(broken.folder() / "tolvenhark.xml");
        EXPECT_EQ(1, broken.run()) << c.name;
        const std::string said = broken.errors();
        EXPECT_EQ(said.substr(0, c.expected.size()), c.expected) << c.name;
        EXPECT_NE(said.find(c.alsoSaid), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(config, readText(broken.folder() / "tolvenhark.xml")) << c.name;
    }
}

TEST_F(StagedDemo, WithoutTheZipArchiveEveryFileIsFoundInTheFolders) {
    layOut(10);
    // Move the archive's content into the folders, then drop the archive.
    AM::ArchiveManager zip;
    zip.addArchive("zip://" + (stage / "quenmaravostil.yqd").string());
    const auto* archive = dynamic_cast<const AM::ArchiveZIP*>(zip.getArchive(0));
    ASSERT_NE(nullptr, archive);
    for (const std::string& name : archive->getEntryNames()) {
        AM::File file = zip.readFile(name);
        ASSERT_FALSE(file.isNull()) << name;
        std::ofstream(stage / "data" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data), file->length);
    }
    fs::remove(stage / "quenmaravostil.yqd");
    ASSERT_EQ(0, run()) << readText(stage / "run.err");
    EXPECT_EQ(20u, frames().size());
}

TEST_F(StagedDemo, TheConfigurationIsWrittenBackAfterANormalEnd) {
    layOut(10);
    std::string config = readText(stage / "tolvenhark.xml");
    config.replace(config.find("0.00"), 4, "0.5");
    std::ofstream(stage / "tolvenhark.xml", std::ios::binary) << config;
    ASSERT_EQ(0, run()) << readText(stage / "run.err");
    // Rewritten as the runner writes it: the start time with two decimals.
    EXPECT_NE(std::string::npos, readText(stage / "tolvenhark.xml").find("start=\"0.50\""));
}

TEST_F(StagedDemo, UnderAFileSizeLimitTheDumpFailsAsAWriteAndTheConfigurationIsWrittenBack) {
    layOut(10);
    std::string config = readText(stage / "tolvenhark.xml");
    config.replace(config.find("0.00"), 4, "0.5");
    std::ofstream(stage / "tolvenhark.xml", std::ios::binary) << config;
    // 2 KiB: the configuration fits, a frame (about 3 KiB) does not.
    EXPECT_EQ(1, run("ulimit -f 2 && ")) << "the limit ends no program: " << readText(stage / "run.err");
    EXPECT_EQ("Error: Could not write frame '../screenshots/quenmaravostil.0000000000.png': cannot write "
              "'../screenshots/quenmaravostil.0000000000.png': File too large\n",
              readText(stage / "run.err"));
    EXPECT_TRUE(frames().empty());
    for (const auto& entry : fs::recursive_directory_iterator(stage))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp.")) << entry.path();
    EXPECT_NE(std::string::npos, readText(stage / "tolvenhark.xml").find("start=\"0.50\""));
}

TEST_F(StagedDemo, AConfigurationThatIsNoDemoStopsBeforeAnyEffectIsBuilt) {
    layOut(10);
    std::string config = readText(stage / "tolvenhark.xml");
    config.replace(config.find("<demo>"), 6, "<show>");
    config.replace(config.find("</demo>"), 7, "</show>");
    std::ofstream(stage / "tolvenhark.xml", std::ios::binary) << config;
    EXPECT_EQ(1, run());
    EXPECT_EQ("Error: [Tolvenhark] 'tolvenhark.xml' has the root element 'show', where a configuration has "
              "'demo'\n",
              readText(stage / "run.err"));
    EXPECT_EQ(config, readText(stage / "tolvenhark.xml"));
}

// Starts the program refuses, each naming the file and what in it is at fault: a
// script, or an edit of the configuration, and the whole of run.err.
TEST_F(StagedDemo, WhatTheProgramCannotPlayStopsTheStartNamingTheCulprit) {
    struct Case {
        const char* what;
        const char* script;
        const char* from; // replaced in the configuration, when not empty
        const char* to;
        const char* error;
    };
    const Case kCases[] = {
        {"an end the dump's clock cannot reach",
         "<script><effect name=\"far\" start=\"0\" end=\"3e38\"/></script>", "", "",
         "Error: [Tolvenhark] 'quenmaravostil_script.xml': the effect 'far' ends at 3e+38 s, where the "
         "videodump's step of 0.1 s (fps 10, fpsbase 1 and frameskip 1 in 'tolvenhark.xml') is too small for "
         "the clock to add: the dump would never end\n"},
        {"the configuration given as the script", kShortScript, "quenmaravostil_script.xml", "tolvenhark.xml",
         "Error: [Tolvenhark] 'tolvenhark.xml' has the root element 'demo', where a script has 'script'\n"},
        {"a window a thousand million pixels wide", kShortScript, "width=\"800\"", "width=\"1000000000\"",
         "Error: [Tolvenhark] 'tolvenhark.xml': the window's width '1000000000' is above 16383, the largest "
         "a window can be\n"},
        {"a window as tall as the largest int", kShortScript, "height=\"600\"", "height=\"2147483647\"",
         "Error: [Tolvenhark] 'tolvenhark.xml': the window's height '2147483647' is above 16383, the largest "
         "a window can be\n"},
    };
    for (const Case& c : kCases) {
        layOut(10, c.script);
        staged->clearFrames();
        std::string config = readText(stage / "tolvenhark.xml");
        if (*c.from)
            config.replace(config.find(c.from), std::strlen(c.from), c.to);
        std::ofstream(stage / "tolvenhark.xml", std::ios::binary) << config;
        EXPECT_EQ(1, run()) << c.what;
        EXPECT_EQ(c.error, readText(stage / "run.err")) << c.what;
        EXPECT_TRUE(frames().empty()) << c.what;
        EXPECT_EQ(config, readText(stage / "tolvenhark.xml")) << c.what << ": nothing is written back";
    }
}

// Numbers a user can type into the editing HUD that made one frame take hours
// or never end (a sphere flung to infinity can pick no target); input is read
// between frames, so not even Escape got through. Each plays as the tame value
// in its place: the same frames, every one of them written.
struct HostileCase {
    const char* effect;
    const char* settings; // VALUE stands for the value
    const char* hostile;
    const char* tame;
};
const HostileCase kHostile[] = {
    {"ball", R"(<trigger start="0" name="speed" value="VALUE"/><trigger start="0.5" name="move" value=""/>)",
     "-1e39", "0"},
    {"ball",
     R"(<trigger start="0" name="speed" value="VALUE"/><trigger start="0.9" name="speed" value="1500"/>)"
     R"(<trigger start="1.2" name="move" value=""/>)",
     "-1e30", "0"},
    {"ball",
     R"(<trigger start="0" name="count" value="VALUE"/><trigger start="0" name="speed" value="1500"/>)",
     "99999999999", "10000"},
    // Shells that never fade all draw.
    {"ball",
     R"(<trigger start="0" name="layers" value="VALUE"/><trigger start="0" name="speed" value="1500"/>)"
     R"(<spline name="alphastep" type="linear"><key time="0" value="0"/><key time="2" value="0"/></spline>)",
     "99999999999", "1000"},
    {"lines", R"(<trigger start="0" name="count" value="VALUE"/>)", "99999999999", "10000"},
    {"particles", R"(<trigger start="0" name="enlarge" value="VALUE"/>)", "1e9", "9"},
    {"particles", R"(<trigger start="0" name="enlarge" value="VALUE"/>)", "-1e9", "-11"},
};

std::string scriptWith(const HostileCase& c, const std::string& value) {
    std::string settings = c.settings;
    settings.replace(settings.find("VALUE"), 5, value);
    return std::string("<script>\n\t<effect name=\"") + c.effect + "\" start=\"0\" end=\"1.5\">" + settings +
           "</effect>\n</script>\n";
}

TEST_F(StagedDemo, HostileTriggerValuesPlayAtTheirLimitsFrameByFrame) {
    layOut(4);
    const auto play = [&](const std::string& script) {
        std::ofstream(stage / "quenmaravostil_script.xml", std::ios::binary) << script;
        staged->clearFrames();
        std::vector<std::string> played;
        // A frame that never ends ends the program here, not the whole test run.
        if (run("ulimit -t 120 && ") != 0)
            ADD_FAILURE() << script << readText(stage / "run.err");
        for (const fs::path& frame : frames())
            played.push_back(readText(frame));
        return played;
    };
    for (const HostileCase& c : kHostile) {
        const std::string script = scriptWith(c, c.hostile);
        const std::vector<std::string> hostile = play(script);
        // At the start and every quarter of a second up to the end.
        EXPECT_EQ(7u, hostile.size()) << script;
        EXPECT_TRUE(hostile == play(scriptWith(c, c.tame))) << script << "plays unlike " << c.tame;
    }
}

} // namespace
