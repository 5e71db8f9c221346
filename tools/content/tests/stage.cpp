#include "ct_demoscript.h"
#include "ct_effectpictures.h"
#include "ct_pictures.h"
#include "ct_stage.h"

#include "am.h"
#include "letters.h"
#include "script.h"
#include "xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct StageFixture : ::testing::Test {
    fs::path root = fs::path(YD_OUTPUT_DIR) / "content_stage";
    fs::path generated = root / "generated";
    fs::path stage = root / "stage";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(generated);
        writeText(generated / "music.ogg", "OggS fake soundtrack");
        writeText(generated / "tolvenhark.font", "YBF! fake font");
        writeText(generated / "tolvenhark_logo.png", "fake logo");
    }
};

TEST_F(StageFixture, EveryFileIsFoundThroughTheArchivesTheDemoAdds) {
    std::string error;
    Content::StageInputs inputs;
    inputs.generatedDir = generated.string();
    ASSERT_TRUE(Content::buildStage(stage.string(), inputs, error)) << error;
    EXPECT_TRUE(fs::is_directory(stage / "bin"));
    EXPECT_TRUE(fs::is_directory(stage / "screenshots"));

    // The demo starts in bin/ and adds "../", "../data/" and the zip archive.
    AM::ArchiveManager archives;
    const std::string bin = (stage / "bin").string() + "/";
    ASSERT_GE(archives.addArchive(bin + "../"), 0);
    ASSERT_GE(archives.addArchive(bin + "../data/"), 0);
    ASSERT_GE(archives.addArchive("zip://" + bin + "../quenmaravostil.yqd"), 0);
    for (const char* name : {"tolvenhark.xml", "tolvenhark.font", "tolvenhark_logo.png", "quenmaravostil.ogg",
                             "quenmaravostil_script.xml", "overlay.png", "ballbg.jpg"})
        EXPECT_FALSE(archives.readFile(name).isNull()) << name;
    // The music, script and pictures come from the zip archive, not from a folder.
    EXPECT_FALSE(fs::exists(stage / "quenmaravostil.ogg"));
    EXPECT_FALSE(fs::exists(stage / "data" / "overlay.png"));

    AM::File config = archives.readFile("tolvenhark.xml");
    Xml::XmlParser document;
    document.parse(reinterpret_cast<const char*>(config->data), static_cast<int>(config->length));
    Xml::IteratorConst it = document.createIterator("");
    ASSERT_EQ("demo", it.getRoot().name);
    std::set<std::string> elements;
    while (++it)
        if (it->type == Xml::XmlTag::ELEMENT)
            elements.insert(it->name);
    EXPECT_EQ((std::set<std::string>{"time", "hud", "window", "music", "script"}), elements);

    AM::Image overlay = archives.loadImage("overlay.png");
    EXPECT_EQ(512, overlay->getWidth());
    EXPECT_EQ(512, overlay->getHeight());
    // Every effect picture decodes, from the archive, with sides the texture
    // manager takes (powers of two).
    for (const Content::PictureFile& picture : Content::effectPictures()) {
        AM::Image image = archives.loadImage(picture.name);
        const int w = image->getWidth(), h = image->getHeight();
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0)
            << picture.name << " is " << w << " x " << h;
        EXPECT_FALSE(fs::exists(stage / "data" / picture.name)) << picture.name;
    }
}

TEST_F(StageFixture, AVideoDumpStageConfiguresTheDump) {
    std::string error;
    Content::StageInputs inputs;
    inputs.generatedDir = generated.string();
    inputs.configuration.videoDumpFps = 10;
    ASSERT_TRUE(Content::buildStage(stage.string(), inputs, error)) << error;
    std::ifstream in(stage / "tolvenhark.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("<videodump name=\"quenmaravostil.png\"")) << text;
    EXPECT_NE(std::string::npos, text.find("fps=\"10\"")) << text;
}

TEST_F(StageFixture, TheScenesGoToTheDataFolder) {
    fs::create_directories(generated / "scenes");
    writeText(generated / "scenes" / "avgrund.xml", "<drev/>");
    writeText(generated / "scenes" / "avgrund_rock.png", "rock");
    std::string error;
    Content::StageInputs inputs;
    inputs.generatedDir = generated.string();
    ASSERT_TRUE(Content::buildStage(stage.string(), inputs, error)) << error;
    std::ifstream in(stage / "data" / "avgrund_rock.png");
    EXPECT_EQ("rock", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_TRUE(fs::exists(stage / "data" / "avgrund.xml"));
}

TEST_F(StageFixture, AMissingGeneratedFileIsNamed) {
    fs::remove(generated / "tolvenhark.font");
    std::string error;
    Content::StageInputs inputs;
    inputs.generatedDir = generated.string();
    EXPECT_FALSE(Content::buildStage(stage.string(), inputs, error));
    EXPECT_NE(std::string::npos, error.find("tolvenhark.font")) << error;
}

TEST(DemoScript, LoadsBackWholeAndEndsAfterTheEffectsPastTheSoundtrack) {
    const std::string text = Content::demoScriptText();
    Script::ScriptEngine engine;
    Script::LoadXML loader;
    ASSERT_TRUE(loader.loadMem(text.data(), static_cast<long>(text.size()), engine));
    EXPECT_FLOAT_EQ(190.0f, engine.endTime);
    std::set<std::string> names;
    for (const Script::Effect* e : engine.effects) {
        names.insert(e->name);
        EXPECT_TRUE(e->enabled) << e->name;
        EXPECT_LT(e->start, e->end) << e->name;
    }
    EXPECT_EQ((std::set<std::string>{"clear", "drev", "podium", "circle", "blood", "flash", "overlay",
                                     "hypno", "greetings", "greetings2", "havrune", "yelvaran",
                                     "twister", "blur", "render2texture", "crash", "preball", "ball",
                                     "fire", "sun", "particles", "static", "meta",
                                     "lighting", "lines", "stencil", "stencilop1", "stencilop2", "stencilop3",
                                     "boolean", "pixels", "cubes", "infinity"}),
              names);
    // Drawing order: a background first, and the frame over every effect it meets.
    EXPECT_EQ("clear", engine.effects.front()->name);
    bool overlaid = false;
    for (const Script::Effect* e : engine.effects) {
        if (e->name == "overlay")
            overlaid = true;
        else if (overlaid && e->start < 102.0f)
            ADD_FAILURE() << e->name << " at " << e->start << " is drawn over the frame";
    }
}

TEST(DemoScript, TheGreetingsNameRowsOfThePicture) {
    Script::ScriptEngine engine;
    Content::buildDemoScript(engine);
    std::set<std::string> named;
    for (const Script::Effect* e : engine.effects) {
        if (e->name != "greetings" && e->name != "greetings2")
            continue;
        for (const Script::Trigger* t : e->triggers)
            if (t->name == "text") {
                named.insert(t->value);
                EXPECT_NE(std::end(Letters::kGreets),
                          std::find(std::begin(Letters::kGreets), std::end(Letters::kGreets), t->value))
                    << t->value;
            }
    }
    EXPECT_EQ(16u, named.size()) << "every name is greeted";
}

// The cathedral covers the whole picture: a clear under it would be work thrown
// away. Everywhere else the frame must start from a clear, or the last frame
// would show through.
TEST(DemoScript, EveryFrameIsClearedButUnderTheCathedral) {
    Script::ScriptEngine engine;
    Content::buildDemoScript(engine);
    for (float t = 0.0f; t < 102.0f; t += 0.05f) {
        int clears = 0, cathedrals = 0;
        for (const Script::Effect* e : engine.effects) {
            if (t < e->start || t >= e->end)
                continue;
            clears += e->name == "clear";
            cathedrals += e->name == "podium";
        }
        EXPECT_EQ(1, clears + cathedrals) << t;
    }
}

// Each window after the song has a background of its own under it, and an
// effect that reads what another drew comes after it, over the same time.
TEST(DemoScript, TheLightsWindowClearsFirstAndDrawsTheMetaballsAfterTheCathedral) {
    Script::ScriptEngine engine;
    Content::buildDemoScript(engine);
    std::vector<const Script::Effect*> window;
    for (const Script::Effect* e : engine.effects)
        if (e->start >= 168.0f && e->end <= 190.0f)
            window.push_back(e);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ("clear", window.front()->name);
    EXPECT_EQ(168.0f, window.front()->start);
    EXPECT_EQ(190.0f, window.front()->end);
    const Script::Effect* podium = nullptr;
    for (const Script::Effect* e : window) {
        if (e->name == "podium")
            podium = e;
        if (e->name == "meta") {
            ASSERT_NE(nullptr, podium) << "meta before the cathedral it draws in";
            EXPECT_EQ(podium->start, e->start);
            EXPECT_EQ(podium->end, e->end);
        }
    }
    EXPECT_EQ("static", window.back()->name) << "the noise lies over the cathedral";
}

TEST(Pictures, TheOverlayIsClearInTheMiddleAndDarkTowardsTheFrame) {
    const int n = 512;
    AM::Image overlay = Content::makeOverlay(n);
    const unsigned char* p = overlay->getData();
    auto alpha = [&](int x, int y) { return static_cast<int>(p[(y * n + x) * 4 + 3]); };
    EXPECT_EQ(0, alpha(n / 2, n / 2));
    EXPECT_EQ(255, alpha(0, 0));
    EXPECT_EQ(255, alpha(n - 1, n / 2));
    EXPECT_GE(alpha(10, n / 2), 229); // the thin rule inside the border
    for (int x = 100; x > 20; x -= 10)
        EXPECT_LT(alpha(x, n / 2), alpha(x - 10, n / 2)) << x;
}

} // namespace
