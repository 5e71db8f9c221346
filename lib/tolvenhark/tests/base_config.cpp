// The configuration: what load takes from "tolvenhark.xml", what save writes back,
// and the errors that stop the start. The window is SDL's software device on its
// dummy driver, so no display is needed.
#include "base_stage.h"

#include "tn_device_sdl2d.h"
#include "tn_device_sdl3d.h"
#include "tn_exception.h"
#include "tn_minihud.h"

#include "xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using basetest::Stage;

namespace {

// A small windowed software device. The tests check its 64 x 48 size, its caption and its mode
// again after loading or writing back.
const char* const kWindow =
    "<window caption=\"test\" width=\"64\" height=\"48\" mode=\"windowed\" type=\"software\"/>";
const char* const kMusic = "<music file=\"music.wav\" mute=\"off\"/>";

std::string demo(const std::string& body) {
    return "<demo>\n" + body + "\n</demo>\n";
}

// Loads the stage's configuration and destroys the runner, which writes it back.
// Returns the error text of load, or "" when it ran to its end.
std::string loadAndClose(Stage& stage, const std::function<void(Tolvenhark::Base&)>& inspect = nullptr) {
    // Lives until the function returns, so the configuration is written back before the caller
    // goes on to read the file.
    Tolvenhark::Base base;
    stage.addArchives(base);
    std::string error;
    try {
        base.load("");
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Runs after a failed load too, so error tests can look at the half-started runner. It also
    // runs before the write-back, so whatever inspect changes in base, such as the hud's
    // visibility, reaches the file.
    if (inspect)
        inspect(base);
    return error;
}

struct Element {
    std::string name;
    std::vector<Xml::XmlTag::Argument> arguments;
};

// Lists the elements in document order, so tests can address them by position. Comments and text
// are passed over, and the demo root is not counted: a file with hud, time, window and music under
// demo gives 4 entries.
std::vector<Element> elementsOf(const std::string& text) {
    Xml::XmlParser document;
    document.parse(text);
    std::vector<Element> out;
    // The cast selects the const createIterator, which matches IteratorConst. The iterator starts
    // before the first node, so the loop advances it before reading.
    Xml::IteratorConst it = static_cast<const Xml::XmlParser&>(document).createIterator("");
    while (++it) {
        if (it->type == Xml::XmlTag::ELEMENT)
            out.push_back({it->name, it->arguments});
    }
    return out;
}

// Returns a marker for a missing attribute, so that a failed check can tell it from one that is
// present but empty.
std::string attribute(const Element& element, const std::string& name) {
    for (const Xml::XmlTag::Argument& a : element.arguments)
        if (a.name == name)
            return a.value;
    return "<absent>";
}

} // namespace

// Follows one value all the way round: "12.5" is read as 12.5f and written back as "12.50". The
// configuration has no hud element, so the write-back also has to add one.
TEST(BaseConfig, StartTimeIsReadAndWrittenBackWithTwoDecimals) {
    Stage stage("start");
    stage.config(demo(std::string("<time start=\"12.5\"/>\n") + kWindow + "\n" + kMusic));
    const std::string error = loadAndClose(stage, [](Tolvenhark::Base& base) {
        EXPECT_TRUE(base.isLoaded());
        EXPECT_FLOAT_EQ(base.getStartTime(), 12.5f);
        EXPECT_NE(base.getStream(), nullptr);
        EXPECT_NE(dynamic_cast<Tolvenhark::DeviceSDL2D*>(base.getDevice()), nullptr);
    });
    ASSERT_EQ(error, "");
    const std::vector<Element> written = elementsOf(stage.config());
    // The three elements given plus the inserted hud. This stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(written.size(), 4u) << stage.config();
    // No time element was added, so the new hud element is the first child.
    EXPECT_EQ(written[0].name, "hud");
    EXPECT_EQ(attribute(written[0], "mini"), "off");
    EXPECT_EQ(written[1].name, "time");
    EXPECT_EQ(attribute(written[1], "start"), "12.50");
    EXPECT_EQ(written[2].name, "window");
    EXPECT_EQ(attribute(written[2], "mode"), "windowed");
    EXPECT_EQ(attribute(written[2], "caption"), "test");
    EXPECT_EQ(written[3].name, "music");
    EXPECT_EQ(attribute(written[3], "mute"), "off");
}

// Shows that writing back edits the document rather than building a new one: the comment, the
// unknown extra element and the unknown volume attribute survive, although they mean nothing to
// the runner.
TEST(BaseConfig, MissingTimeAndHudAreInsertedFirstAndTheRestStays) {
    Stage stage("insert");
    const std::string body = std::string("<!-- kept -->\n<extra colour=\"blue\" size=\"3\"/>\n") + kWindow +
                             "\n<music file=\"music.wav\" mute=\"on\" volume=\"7\"/>\n<archive file=\"\"/>";
    stage.config(demo(body));
    ASSERT_EQ(loadAndClose(stage, [](Tolvenhark::Base& base) { EXPECT_TRUE(base.isMuted()); }), "");
    const std::string text = stage.config();
    const std::vector<Element> written = elementsOf(text);
    // Four elements were given and two are added. time comes before hud, and both stand ahead of
    // the old content, whose order is unchanged.
    ASSERT_EQ(written.size(), 6u) << text;
    EXPECT_EQ(written[0].name, "time");
    EXPECT_EQ(attribute(written[0], "start"), "0.00");
    EXPECT_EQ(written[1].name, "hud");
    EXPECT_EQ(attribute(written[1], "mini"), "off");
    EXPECT_EQ(written[2].name, "extra");
    EXPECT_EQ(attribute(written[2], "colour"), "blue");
    EXPECT_EQ(attribute(written[2], "size"), "3");
    EXPECT_EQ(written[3].name, "window");
    EXPECT_EQ(attribute(written[3], "width"), "64");
    EXPECT_EQ(attribute(written[3], "type"), "software");
    EXPECT_EQ(written[4].name, "music");
    EXPECT_EQ(attribute(written[4], "mute"), "on");
    EXPECT_EQ(attribute(written[4], "volume"), "7");
    EXPECT_EQ(written[5].name, "archive");
    EXPECT_NE(text.find("kept"), std::string::npos) << "the comment stays";

    // A second round changes nothing more.
    ASSERT_EQ(loadAndClose(stage), "");
    // The first round added what was lacking, so the second finds both elements and updates them
    // in place. If it inserted again, the file would grow with each start.
    EXPECT_EQ(stage.config(), text);
}

// When an element occurs twice, load lets the last time win and shows the hud if one of them says
// on. Writing just one of them could leave an old value that wins at the next start, so the
// write-back must set them all.
TEST(BaseConfig, EveryTimeAndHudElementGetsTheValueLoadReadsBack) {
    Stage stage("several");
    stage.config(demo(std::string("<time start=\"1\"/>\n<hud mini=\"off\"/>\n<time start=\"4.25\"/>\n") +
                      "<hud mini=\"on\"/>\n" + kWindow + "\n" + kMusic));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               EXPECT_FLOAT_EQ(base.getStartTime(), 4.25f) << "the last time counts";
                               EXPECT_TRUE(base.getMiniHud()->mVisible) << "any hud saying on shows it";
                               base.getMiniHud()->mVisible = false; // the viewer hides it with F
                           }),
              "");
    const std::vector<Element> written = elementsOf(stage.config());
    ASSERT_EQ(written.size(), 6u);
    // Positions 0 and 2 are the two time elements, 1 and 3 the two hud elements. The first time
    // held 1 and now holds the 4.25 that was in force.
    EXPECT_EQ(attribute(written[0], "start"), "4.25");
    EXPECT_EQ(attribute(written[2], "start"), "4.25");
    EXPECT_EQ(attribute(written[1], "mini"), "off");
    EXPECT_EQ(attribute(written[3], "mini"), "off");
    // The second round goes the other way: both hud elements now say off, the callback switches
    // the hud on, and both must say on afterwards. It also proves that the hidden state survived
    // the restart.
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               EXPECT_FLOAT_EQ(base.getStartTime(), 4.25f);
                               EXPECT_FALSE(base.getMiniHud()->mVisible);
                               base.getMiniHud()->mVisible = true;
                           }),
              "");
    const std::vector<Element> again = elementsOf(stage.config());
    EXPECT_EQ(attribute(again[1], "mini"), "on");
    EXPECT_EQ(attribute(again[3], "mini"), "on");
}

// The comparison is case sensitive. "Fullscreen", "ON" and "On" are not the known words, so each
// setting falls back to its off or windowed state without an error.
TEST(BaseConfig, WordsAreComparedExactly) {
    Stage stage("words");
    stage.config(
        demo("<window caption=\"w\" width=\"64\" height=\"48\" mode=\"Fullscreen\" type=\"OpenGL\"/>\n"
             "<music file=\"music.wav\" mute=\"ON\"/>\n<hud mini=\"On\"/>"));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               EXPECT_FALSE(base.wantsFullscreen());
                               EXPECT_FALSE(base.isMuted());
                               EXPECT_FALSE(base.getMiniHud()->mVisible);
                               EXPECT_NE(dynamic_cast<Tolvenhark::DeviceSDL2D*>(base.getDevice()), nullptr)
                                   << "only \"opengl\" makes the OpenGL device";
                           }),
              "");
    // The write-back puts the state in force in the file, so the misspelt words are replaced.
    // Position 0 is the time element that was added, which moves window, music and hud to 1, 2 and
    // 3.
    const std::vector<Element> written = elementsOf(stage.config());
    EXPECT_EQ(attribute(written[1], "mode"), "windowed");
    EXPECT_EQ(attribute(written[2], "mute"), "off");
    EXPECT_EQ(attribute(written[3], "mini"), "off");
}

// In the first videodump, fpsbase 0 is taken as 1, the absent frameskip becomes 1, and width and
// height give way to the window's size. The second element would give 50, 2 and 4, so those
// numbers would show that it had been read.
TEST(BaseConfig, VideoDumpDefaultsAndOnlyTheFirstElement) {
    Stage stage("dumpdefaults");
    stage.config(demo(std::string(kWindow) + "\n" + kMusic +
                      "\n<videodump name=\"frame.png\" width=\"1\" height=\"1\" fps=\"25\" fpsbase=\"0\"/>"
                      "\n<videodump name=\"other.png\" fps=\"50\" fpsbase=\"2\" frameskip=\"4\"/>"));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               // A failed ASSERT leaves just this callback, which is enough to
                               // keep the null pointer from being used on the next line.
                               ASSERT_NE(base.getVideoFile(), nullptr);
                               const AM::VideoFile::Format format = base.getVideoFile()->getFormat();
                               EXPECT_EQ(format.frameRate, 25);
                               EXPECT_EQ(format.frameRateBase, 1);
                               EXPECT_EQ(format.width, 64) << "the frames have the window's size";
                               EXPECT_EQ(format.height, 48);
                               EXPECT_EQ(base.getFrameSkip(), 1);
                           }),
              "");
}

// A seek has two results: the stream moves to the time in whole milliseconds, 3.2 s being 3200,
// and the runner keeps the requested time as the held time. getMusicTime gets a tolerance of 50
// ms.
TEST(BaseConfig, SeekWhilePlayingMovesTheStream) {
    Stage stage("seek");
    stage.config(demo(std::string(kWindow) + "\n" + kMusic));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               base.setMusicTime(3.2f);
                               EXPECT_EQ(FSOUND_Stream_GetTime(base.getStream()), 3200);
                               EXPECT_FLOAT_EQ(base.getHeldTime(), 3.2f);
                               EXPECT_NEAR(base.getMusicTime(), 3.2f, 0.05f);
                               // Far past any end: the conversion to milliseconds holds.
                               base.setMusicTime(1e30f);
                               // 1e30 s would be 1e33 ms, far beyond an int. The held time still
                               // returns the requested value, not a limited one.
                               EXPECT_FLOAT_EQ(base.getHeldTime(), 1e30f);
                           }),
              "");
}

// both.txt exists in two archives with different contents and only.txt in one, so the test shows
// both the order of the search and that the added archive is reached at all.
TEST(BaseConfig, AnArchiveElementIsSearchedAfterTheEntryPointsArchives) {
    Stage stage("archives");
    std::filesystem::create_directories(stage.root + "extra");
    basetest::writeText(stage.root + "extra/only.txt", "extra");
    basetest::writeText(stage.root + "extra/both.txt", "extra");
    basetest::writeText(stage.root + "both.txt", "stage");
    stage.config(demo(std::string(kWindow) + "\n" + kMusic + "\n<archive/>\n<archive file=\"../extra/\"/>"));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               AM::ArchiveManager& archives = base.getArchiveManager();
                               // Two archives come from the stage and one from the element that
                               // names ../extra/. The archive element without a file adds none.
                               EXPECT_EQ(archives.getArchiveCount(), 3);
                               AM::ArchiveManager::File only = archives.readFile("only.txt");
                               ASSERT_FALSE(only.isNull());
                               AM::ArchiveManager::File both = archives.readFile("both.txt");
                               ASSERT_FALSE(both.isNull());
                               // The data is taken with its length and not as a terminated string.
                               EXPECT_EQ(std::string(reinterpret_cast<const char*>(both->data),
                                                     static_cast<size_t>(both->length)),
                                         "stage");
                           }),
              "");
}

// The wrong root is refused before a device is made. run then has nothing to play and must throw
// an error that names the configuration, instead of using the null device.
TEST(BaseConfig, ARootOtherThanDemoStopsTheStartNamingTheRoot) {
    Stage stage("notdemo");
    const std::string text = "<config>\n" + std::string(kWindow) + "\n</config>\n";
    stage.config(text);
    EXPECT_EQ(
        loadAndClose(stage,
                     [](Tolvenhark::Base& base) {
                         EXPECT_FALSE(base.isLoaded());
                         EXPECT_EQ(base.getDevice(), nullptr);
                         try {
                             base.run();
                             ADD_FAILURE() << "run without a loaded demo";
                         } catch (const Tolvenhark::Exception& e) {
                             EXPECT_NE(std::string(e.what()).find("tolvenhark.xml"), std::string::npos);
                         }
                     }),
        "[Tolvenhark] 'tolvenhark.xml' has the root element 'config', where a configuration has 'demo'");
    // The runner was destroyed after a failed load, and that must not write a demo configuration
    // over a file of another kind.
    EXPECT_EQ(stage.config(), text);
}

// name also becomes part of the stage's name, so it should differ from case to case. A final star
// stands for detail that follows the fixed start of the message.
struct ErrorCase {
    const char* name;
    std::string config;
    std::string expected; // the whole message, or its start when it ends in "*"
};

TEST(BaseConfig, ErrorsInsideLoadNameTheirCauseAndLeaveTheFileAlone) {
    const std::string window = kWindow;
    const std::string music = kMusic;
    const ErrorCase cases[] = {
        {"nowindow", demo(music), "[Tolvenhark] 'tolvenhark.xml' has no window element*"},
        {"nomusic", demo(window + "<music file=\"missing.ogg\"/>"),
         "[Tolvenhark] Could not find music in 'missing.ogg'"},
        // The sound library's words behind the music file's name.
        {"badmusic", demo(window + "<music file=\"tolvenhark.font\"/>"),
         "[Tolvenhark] FMOD-ERROR; 'tolvenhark.font': Unknown stream format: the bytes are neither Ogg "
         "Vorbis, "
         "MP3 nor PCM WAV (its first bytes are no Ogg page, RIFF WAVE header, ID3 tag or MPEG frame)"},
        {"cutogg", demo(window + "<music file=\"cut.ogg\"/>"),
         "[Tolvenhark] FMOD-ERROR; 'cut.ogg': The stream is a damaged or truncated Ogg Vorbis stream and "
         "cannot "
         "be decoded (it ends inside its headers)"},
        {"cutwav", demo(window + "<music file=\"cut.wav\"/>"),
         "[Tolvenhark] FMOD-ERROR; 'cut.wav': The stream is a damaged or truncated WAV stream and cannot be "
         "decoded (it ends before its 'data' chunk)"},
        {"emptymusic", demo(window + "<music file=\"empty.ogg\"/>"),
         "[Tolvenhark] The music in 'empty.ogg' is empty"},
        {"noscript", demo(window + music + "<script file=\"gone.xml\"/>"),
         "[Tolvenhark] Could not find the scriptfile 'gone.xml'"},
        {"brokenscript", demo(window + music + "<script file=\"broken.xml\"/>"),
         "[Tolvenhark] Could not read the scriptfile 'broken.xml': *"},
        {"fps0", demo(window + music + "<videodump name=\"d.png\" fps=\"0\"/>"),
         "[Tolvenhark] The videodump 'd.png' needs a frame rate above 0, not 0"},
        {"fpsneg", demo(window + music + "<videodump name=\"d.png\" fps=\"-5\" frameskip=\"2\"/>"),
         "[Tolvenhark] The videodump 'd.png' needs a frame rate above 0, not -5"},
        {"avi", demo(window + music + "<videodump name=\"d.avi\" fps=\"25\"/>"),
         "Could not find something that could write to 'd.avi'"},
        {"brokenconfig", "<demo>\n<time start=\"1/>\n</demo>\n",
         "[Tolvenhark] Could not read 'tolvenhark.xml': *"},
        // Numbers that would break the frame copies or hang the clock.
        {"width0", demo("<window width=\"0\" height=\"48\" type=\"software\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's width '0' is not a whole number above 0"},
        {"heightneg", demo("<window width=\"64\" height=\"-48\" type=\"software\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's height '-48' is not a whole number above 0"},
        {"widthword", demo("<window width=\"wide\" height=\"48\" type=\"software\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's width 'wide' is not a whole number above 0"},
        {"heightmissing", demo("<window width=\"64\" type=\"software\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's height '' is not a whole number above 0"},
        // What SDL cannot make, asked before SDL is: the largest int, and what reads as it.
        {"widthhuge", demo("<window width=\"1000000000\" height=\"48\" type=\"software\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's width '1000000000' is above 16383, the largest a "
         "window can be"},
        {"widthover", demo("<window width=\"16384\" height=\"48\" type=\"opengl\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's width '16384' is above 16383, the largest a window can "
         "be"},
        {"heightmax", demo("<window width=\"64\" height=\"2147483647\" type=\"opengl\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's height '2147483647' is above 16383, the largest a "
         "window can be"},
        {"heightover", demo("<window width=\"64\" height=\"99999999999\" type=\"software\"/>" + music),
         "[Tolvenhark] 'tolvenhark.xml': the window's height '99999999999' is above 16383, the largest a "
         "window can be"},
        {"startinf", demo("<time start=\"inf\"/>" + window + music),
         "[Tolvenhark] 'tolvenhark.xml': the time's start 'inf' is not a finite number"},
        {"startnan", demo("<time start=\"1\"/><time start=\"nan\"/>" + window + music),
         "[Tolvenhark] 'tolvenhark.xml': the time's start 'nan' is not a finite number"},
        {"starthuge", demo("<time start=\"1e40\"/>" + window + music),
         "[Tolvenhark] 'tolvenhark.xml': the time's start '1e40' is not a finite number"},
        {"fpshuge",
         demo(window + music + "<script file=\"long.xml\"/><videodump name=\"d.png\" fps=\"2147483647\"/>"),
         "[Tolvenhark] 'long.xml': the effect 's0' ends at 30 s, where the videodump's step of 4.65661e-10 s "
         "(fps 2147483647, fpsbase 1 and frameskip 1 in 'tolvenhark.xml') is too small for the clock to add: "
         "the dump would never end"},
        // The far end comes from the first of two scripts in one timeline.
        {"endfar",
         demo(window + music +
              "<script file=\"far.xml\"/><script file=\"long.xml\"/><videodump name=\"d.png\" fps=\"10\"/>"),
         "[Tolvenhark] 'far.xml': the effect 'far' ends at 3e+38 s, where the videodump's step of 0.1 s "
         "(fps 10, fpsbase 1 and frameskip 1 in 'tolvenhark.xml') is too small for the clock to add: the "
         "dump would never end"},
        {"skiphuge",
         demo("<time start=\"-4000\"/>" + window + music +
              "<videodump name=\"d.png\" fps=\"25\" frameskip=\"100000\"/>"),
         "[Tolvenhark] 'tolvenhark.xml': the videodump's fps 25, fpsbase 1 and frameskip 100000 make a step "
         "of "
         "4e-07 s, too small for the clock to add at 4000 s: the dump would never end"},
        {"endinf", demo(window + music + "<script file=\"endless.xml\"/>"),
         "[Tolvenhark] Could not read the scriptfile 'endless.xml': Script::LoadXML; The effect 'a' has the "
         "end "
         "'inf', which is not a finite number"},
    };
    for (const ErrorCase& c : cases) {
        Stage stage(std::string("error_") + c.name);
        stage.file("broken.xml", "<script><effect name=\"a\"</script>");
        stage.file("long.xml", basetest::makeScript(1, "s", 0.0f, 30.0f));
        stage.file("endless.xml", "<script><effect name=\"a\" end=\"inf\"/></script>");
        stage.file("far.xml", "<script><effect name=\"far\" end=\"3e38\"/></script>");
        stage.file("cut.ogg", std::string("OggS\0\2", 6) + std::string(20, '\0')); // inside the first page
        const std::vector<unsigned char> wav = basetest::makeWav(0.1f);
        stage.file("cut.wav", std::string(wav.begin(), wav.begin() + 40)); // inside the data chunk's header
        stage.file("empty.ogg", "");
        stage.config(c.config);
        const std::string error =
            loadAndClose(stage, [](Tolvenhark::Base& base) { EXPECT_FALSE(base.isLoaded()); });
        if (!c.expected.empty() && c.expected.back() == '*') {
            const std::string start = c.expected.substr(0, c.expected.size() - 1);
            EXPECT_EQ(error.substr(0, start.size()), start) << c.name << ": " << error;
            EXPECT_GT(error.size(), start.size()) << c.name;
        } else {
            EXPECT_EQ(error, c.expected) << c.name;
        }
        EXPECT_EQ(stage.config(), c.config) << c.name << ": an error inside load writes nothing back";
    }
}

// The stage is used without giving it a configuration. The whole message is compared, so it must
// name the file that was looked for.
TEST(BaseConfig, AMissingConfigurationIsAnError) {
    Stage stage("noconfig");
    EXPECT_EQ(loadAndClose(stage), "[Tolvenhark] Could not load 'tolvenhark.xml'");
}

// Writing back reads the file again, so a file removed after load makes the save fail while the
// runner is being destroyed. A destructor that let an exception out would end the whole test
// program, so the error goes to stderr.
TEST(BaseConfig, AVanishedConfigurationIsReportedByTheDestructorNotThrown) {
    Stage stage("vanished");
    stage.config(demo(std::string(kWindow) + "\n" + kMusic));
    // Capture has to start before the runner is destroyed, and the inner block has to end before
    // the captured text is fetched, or the message would be missed.
    testing::internal::CaptureStderr();
    {
        Tolvenhark::Base base;
        stage.addArchives(base);
        base.load("");
        std::filesystem::remove(stage.root + "tolvenhark.xml");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Could not load 'tolvenhark.xml'"), std::string::npos) << said;
    // The failed save must not leave a new file that lacks the user's settings.
    EXPECT_FALSE(std::filesystem::exists(stage.root + "tolvenhark.xml"));
}

// Reading and writing can meet different files: the configuration is found in the data folder, the
// second archive, while the save goes to the first archive's path, which a folder occupies.
TEST(BaseConfig, AFailedWriteIsReportedWithTheFileName) {
    Stage stage("unwritable");
    // The first archive holds a folder of that name, which no write replaces; the
    // configuration itself is found in the next archive.
    std::filesystem::create_directories(stage.root + "tolvenhark.xml");
    const std::string text = demo(std::string(kWindow) + "\n" + kMusic);
    basetest::writeText(stage.root + "data/tolvenhark.xml", text);
    testing::internal::CaptureStderr();
    {
        Tolvenhark::Base base;
        stage.addArchives(base);
        base.load("");
        // An explicit save reports failure by its return value as well as on stderr, and does not
        // throw.
        EXPECT_FALSE(base.save());
    } // the destructor tries once more, and reports it too
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find(
            "[Tolvenhark] Could not write '../tolvenhark.xml': '../tolvenhark.xml' is not a plain file\n"),
        std::string::npos)
        << said;
    // Neither side is touched: the file that was read keeps its text, and the folder in the way is
    // still a folder.
    EXPECT_EQ(basetest::readText(stage.root + "data/tolvenhark.xml"), text);
    EXPECT_TRUE(std::filesystem::is_directory(stage.root + "tolvenhark.xml"));
}

// Both music elements are handled in turn and the last one counts, for the stream as well as for
// mute: the first says off, the second on. The length of 2000 ms identifies the 2 s file.
TEST(BaseConfig, ASecondMusicElementReplacesTheStream) {
    Stage stage("twomusic");
    basetest::writeText(stage.root + "second.wav", "");
    hudtest::writeBytes(stage.root + "second.wav", basetest::makeWav(2.0f));
    stage.config(demo(std::string(kWindow) + "\n" + kMusic + "\n<music file=\"second.wav\" mute=\"on\"/>"));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               ASSERT_NE(base.getStream(), nullptr);
                               EXPECT_EQ(Sound::getLengthMs(base.getStream()), 2000);
                               EXPECT_TRUE(base.isMuted());
                           }),
              "");
}

// The bound is what SDL can make: a window of the largest width opens.
TEST(BaseConfig, TheLargestWindowOpens) {
    Stage stage("largestwindow");
    stage.config(demo("<window width=\"16383\" height=\"2\" type=\"software\"/>" + std::string(kMusic)));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               ASSERT_NE(base.getDevice(), nullptr);
                               EXPECT_EQ(base.getDevice()->getWidth(), Tolvenhark::DeviceSDL::kLargestSide);
                           }),
              "");
}

// Size and caption tell the second window from the first, which is 64 x 48 and called "test".
TEST(BaseConfig, ASecondWindowElementReplacesTheFirst) {
    Stage stage("twowindows");
    stage.config(demo(std::string(kWindow) + "\n" +
                      "<window caption=\"second\" width=\"80\" height=\"60\" type=\"software\"/>\n" +
                      kMusic));
    ASSERT_EQ(loadAndClose(stage,
                           [](Tolvenhark::Base& base) {
                               ASSERT_NE(base.getDevice(), nullptr);
                               EXPECT_EQ(base.getDevice()->getWidth(), 80);
                               EXPECT_EQ(base.getDevice()->getCaption(), "second");
                               // Guards the order of the exchange: taking down the first window
                               // must not close the one that replaced it.
                               EXPECT_TRUE(base.getDevice()->isOpen());
                           }),
              "");
}

TEST(BaseConfig, ASoundDeviceThatCannotOpenIsToldWithTheMusicFile) {
    Stage stage("nosounddevice");
    stage.config(demo(std::string(kWindow) + "\n" + kMusic));
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string error = loadAndClose(stage);
    if (previous != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    const std::string start = "[Tolvenhark] FMOD-ERROR; 'music.wav': No sound device could be opened";
    EXPECT_EQ(error.substr(0, start.size()), start) << error;
    EXPECT_NE(error.find("(SDL audio"), std::string::npos) << "and what SDL said: " << error;
}

// Keeps two failures apart that would both end without music: a file that is found but cannot be
// unpacked, and one that is nowhere. The first message has to name the entry, the archive and the
// packing method.
TEST(BaseConfig, MusicPackedInAWayTheArchivesCannotReadIsToldFromMissingMusic) {
    Stage stage("packedmusic");
    // zip stores what bzip2 would not shrink: the tone packs well, so it is packed.
    ASSERT_EQ(std::system(("cd '" + stage.root +
                           "' && cp music.wav packed.wav && zip -q -X -Z bzip2 pack.zip "
                           "packed.wav && rm packed.wav")
                              .c_str()),
              0);
    stage.config(demo(std::string(kWindow) + "\n<archive file=\"zip://../pack.zip\"/>\n" +
                      "<music file=\"packed.wav\"/>"));
    EXPECT_EQ(loadAndClose(stage),
              "[Tolvenhark] Could not read the music 'packed.wav': the entry 'packed.wav' of the zip archive "
              "'../pack.zip' is packed with bzip2 (method 12); only stored and deflate entries are read");
    // The same archive with a name it does not hold. The unreadable entry in it must not colour
    // the message for another file, which stays the plain one for missing music.
    stage.config(demo(std::string(kWindow) + "\n<archive file=\"zip://../pack.zip\"/>\n" +
                      "<music file=\"absent.wav\"/>"));
    EXPECT_EQ(loadAndClose(stage), "[Tolvenhark] Could not find music in 'absent.wav'");
}
