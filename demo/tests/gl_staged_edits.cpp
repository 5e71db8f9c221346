// The demo program as a user edits with it: keys sent to its window and signals
// sent to it, over two runs on one stage, and the copies of the user's work that
// each run keeps beside the script.
#include "stageplayer.h"

#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using StageRun::readText;

// Ten minutes of one colour; the comment is what a save drops.
const char* const kScript = R"(<script>
	<!-- the colour, by hand -->
	<effect name="clear" start="0" end="600">
		<trigger start="0" name="color" value="064000000"/>
	</effect>
</script>
)";

size_t count(const std::string& text, const std::string& what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

unsigned modeOf(const fs::path& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 01000;
}

// The script as a hand edit leaves it, with the mode given.
void writeScript(const fs::path& path, mode_t mode) {
    chmod(path.c_str(), 0600);
    std::ofstream(path, std::ios::binary) << kScript;
    ASSERT_EQ(0, chmod(path.c_str(), mode));
}

class StagedEdits : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestSupport::haveDisplay())
            GTEST_SKIP() << "no X display: run under xvfb-run";
        ASSERT_EQ(0, std::system("command -v xdotool > /dev/null"))
            << "xdotool is missing: run scripts/setup";
    }
};

TEST_F(StagedEdits, SignalsKeepTheEditsAtOnceAndNoRunReplacesAnEarlierRunsCopies) {
    StageRun::Stage stage(fs::path(YD_OUTPUT_DIR) / "staged_edits");
    ASSERT_TRUE(stage.layOut(0, kScript));
    const std::string caption = "Quenmaravostil edits " + std::to_string(getpid());
    std::string config = readText(stage.folder() / "tolvenhark.xml");
    config.replace(config.find("Quenmaravostil"), 14, caption);
    std::ofstream(stage.folder() / "tolvenhark.xml", std::ios::binary) << config;
    const fs::path script = stage.folder() / "quenmaravostil_script.xml";
    const auto copy = [&](const char* suffix) { return fs::path(script.string() + suffix); };
    const std::string said = "[Tolvenhark] The timeline has edits that were not saved: they are in "
                             "'../quenmaravostil_script.xml";

    // A private script, under a umask that would make new files 0644.
    writeScript(script, 0600);
    {
        StageRun::Player demo(stage, caption, "umask 022 && ");
        ASSERT_TRUE(demo.start());
        ASSERT_TRUE(demo.keysThrough("Tab"));
        ASSERT_TRUE(demo.keysThrough("ctrl+F2")); // a new effect
        // The editing HUD is shown: the program goes on, with the edit on disk.
        demo.signal(SIGTERM);
        ASSERT_TRUE(StageRun::waitFor([&] { return fs::exists(copy(".unsaved")); })) << stage.errors();
        EXPECT_EQ(1u, count(readText(copy(".unsaved")), "name=\"new\""));
        ASSERT_TRUE(demo.keysThrough("ctrl+s"));
        ASSERT_TRUE(demo.keysThrough("ctrl+F2"));
        ASSERT_TRUE(demo.keysThrough("Tab"));
        demo.signal(SIGHUP);
        EXPECT_EQ(0, demo.waitForExit()) << stage.errors();
    }
    EXPECT_EQ(
        said +
            ".unsaved'\n"
            "[Tolvenhark] Saving '../quenmaravostil_script.xml' drops a comment in 'script', which the "
            "timeline does not hold: the previous file is kept as '../quenmaravostil_script.xml.bak'\n" +
            said + ".unsaved'\n",
        stage.errors());
    EXPECT_EQ(kScript, readText(copy(".bak")));
    // The run's later edits replace its own recovery file.
    const std::string firstRun = readText(copy(".unsaved"));
    EXPECT_EQ(2u, count(firstRun, "name=\"new\""));
    EXPECT_FALSE(fs::exists(copy(".1.unsaved")));
    EXPECT_EQ(0600u, modeOf(copy(".bak")));
    EXPECT_EQ(0600u, modeOf(copy(".unsaved")));

    // Edited by hand again and made read-only, under a umask that would make 0600.
    writeScript(script, 0444);
    {
        StageRun::Player demo(stage, caption, "umask 077 && ");
        ASSERT_TRUE(demo.start());
        ASSERT_TRUE(demo.keysThrough("Tab"));
        ASSERT_TRUE(demo.keysThrough("ctrl+F2"));
        ASSERT_TRUE(demo.keysThrough("ctrl+s"));
        ASSERT_TRUE(demo.keysThrough("Tab"));
        demo.signal(SIGINT);
        EXPECT_EQ(0, demo.waitForExit()) << stage.errors();
    }
    EXPECT_EQ("[Tolvenhark] Not saving '../quenmaravostil_script.xml': the file is read-only\n" + said +
                  ".1.unsaved'\n",
              stage.errors());
    EXPECT_EQ(kScript, readText(script));
    EXPECT_EQ(1u, count(readText(copy(".1.unsaved")), "name=\"new\""));
    EXPECT_EQ(0444u, modeOf(copy(".1.unsaved")));
    // The first run's copies are as it left them.
    EXPECT_EQ(firstRun, readText(copy(".unsaved")));
    EXPECT_EQ(kScript, readText(copy(".bak")));
    EXPECT_FALSE(fs::exists(copy(".1.bak")));
}

} // namespace
