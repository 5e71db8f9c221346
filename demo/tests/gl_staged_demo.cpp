// The demo program itself, started from the bin/ folder of a stage laid out by
// the content tool, under the display the test command provides.
#include "ct_stage.h"

#include "am.h"
#include "am_archivezip.h"
#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        stage = fs::path(YD_OUTPUT_DIR) /
                ("staged_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(stage);
    }

    void layOut(int videoDumpFps, const char* script = kShortScript) {
        Content::StageInputs inputs;
        inputs.generatedDir = YD_GENERATED_DIR;
        inputs.configuration.videoDumpFps = videoDumpFps;
        std::string error;
        ASSERT_TRUE(Content::buildStage(stage.string(), inputs, error)) << error;
        // A script in the first folder is found before the one in the zip archive.
        std::ofstream(stage / "quenmaravostil_script.xml") << script;
    }

    // The program's exit status; its output goes to stage/run.out and run.err. The
    // shell commands in front (a ulimit) hold for the program.
    int run(const std::string& before = "") {
        fs::copy_file(YD_DEMO_PROGRAM, stage / "bin" / "quenmaravostil",
                      fs::copy_options::overwrite_existing);
        // Leak reports of the sanitizer build come from the unit tests; here the
        // platform's unloaded GL driver would only add noise.
        const std::string command = "cd '" + (stage / "bin").string() + "' && " + before +
                                    "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ./quenmaravostil"
                                    " > ../run.out 2> ../run.err";
        // A busy virtual X server now and then refuses a connection for a moment;
        // that is the test machine's, not the demo's, failure to open its window.
        int status = -1;
        for (int attempt = 0; attempt < 10; ++attempt) {
            status = std::system(command.c_str());
            if (readText(stage / "run.err").find("Couldn't open X11 display") == std::string::npos)
                break;
            fs::remove_all(stage / "screenshots");
            fs::create_directories(stage / "screenshots");
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<fs::path> frames() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(stage / "screenshots"))
            found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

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
        fs::remove_all(stage / "screenshots");
        fs::create_directories(stage / "screenshots");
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

} // namespace
