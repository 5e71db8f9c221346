// The logo the build draws: an 8-bit RGBA PNG that fits above the HUD's list,
// opaque, with something on it.
#include "am.h"

#include <gtest/gtest.h>

#include <string>

TEST(GeneratedLogo, IsAnOpaqueRgbaPictureThatFitsAboveTheList) {
    AM::ArchiveManager archives;
    archives.addArchive(std::string(YD_OUTPUT_DIR) + "/../generated/");
    AM::ArchiveManager::File file = archives.readFile("tolvenhark_logo.png", -1);
    ASSERT_FALSE(file.isNull()) << "the build makes it (target hud_logo)";
    // In a PNG the signature, the IHDR chunk's length and type, and the width and height fill
    // bytes 0 to 23, so depth and colour type follow at 24 and 25.
    ASSERT_GE(file->length, 26);
    EXPECT_EQ(file->data[24], 8) << "bit depth";
    EXPECT_EQ(file->data[25], 6) << "colour type RGBA";

    AM::Image logo = archives.loadImage("tolvenhark_logo.png", -1, false);
    EXPECT_GT(logo->getWidth(), 0);
    EXPECT_LE(logo->getWidth(), 508);
    EXPECT_GT(logo->getHeight(), 0);
    EXPECT_LE(logo->getHeight(), 26);
    const unsigned char* p = logo->getData();
    int opaque = 0;
    int bright = 0;
    const int count = logo->getWidth() * logo->getHeight();
    for (int i = 0; i < count; ++i) {
        opaque += p[i * 4 + 3] == 255;
        // Byte 2 is red, which logomaker writes as 255 times the coverage: over 200 takes a
        // coverage of about 0.79, while the black ground gives 0.
        bright += p[i * 4 + 2] > 200;
    }
    EXPECT_EQ(opaque, count);
    EXPECT_GT(bright, 100) << "the name is drawn";
}
