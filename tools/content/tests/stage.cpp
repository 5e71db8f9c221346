#include "ct_effectpictures.h"
#include "ct_pictures.h"
#include "ct_stage.h"

#include "am.h"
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
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // later step reads it.
    std::ofstream(path, std::ios::binary) << text;
}

struct StageFixture : ::testing::Test {
    // The two paths below are built from root, so it has to stay declared ahead of them. The
    // fixture's tests share this one folder and must run one after another.
    fs::path root = fs::path(YD_OUTPUT_DIR) / "content_stage";
    fs::path generated = root / "generated";
    fs::path stage = root / "stage";

    void SetUp() override {
        // Wiping the whole tree keeps the output of an earlier test from satisfying a check here.
        // The stage folder is left for buildStage to create.
        fs::remove_all(root);
        fs::create_directories(generated);
        // Plain text is enough for these inputs, as the tests never decode them as sound, font or
        // picture.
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
    // A set drops order and repeats, so this fails on an absent or additional element name but not
    // on one that occurs twice.
    EXPECT_EQ((std::set<std::string>{"time", "hud", "window", "music", "script"}), elements);

    AM::Image overlay = archives.loadImage("overlay.png");
    EXPECT_EQ(512, overlay->getWidth());
    EXPECT_EQ(512, overlay->getHeight());
    // Every effect picture decodes, from the archive, with sides the texture
    // manager takes (powers of two).
    for (const Content::PictureFile& picture : Content::effectPictures()) {
        AM::Image image = archives.loadImage(picture.name);
        const int w = image->getWidth(), h = image->getHeight();
        // A power of two has a single bit set, so 512 & 511 is 0 while 768 & 767 leaves 512. Zero
        // would pass the bit test too, hence the separate checks for a positive side.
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
    // The scenes folder is optional: the other tests build their stage without one.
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
    // Takes away one input that SetUp wrote, so the failure can only be put down to this file.
    fs::remove(generated / "tolvenhark.font");
    std::string error;
    Content::StageInputs inputs;
    inputs.generatedDir = generated.string();
    EXPECT_FALSE(Content::buildStage(stage.string(), inputs, error));
    EXPECT_NE(std::string::npos, error.find("tolvenhark.font")) << error;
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
    // Compares columns ten apart, from 100 against 90 down to 30 against 20, and wants strictly
    // more alpha nearer the frame. It stops there, short of the rule tested at column 10.
    for (int x = 100; x > 20; x -= 10)
        EXPECT_LT(alpha(x, n / 2), alpha(x - 10, n / 2)) << x;
}

} // namespace
