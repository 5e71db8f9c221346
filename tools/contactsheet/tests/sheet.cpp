/*
 * Checks the averaging and the grid arithmetic on small synthetic frames, whose expected pixels
 * can be worked out by hand. One test shrinks a black frame with a single white column, the other
 * tiles flat greys and probes chosen points of the sheet.
 */
#include "cs_sheet.h"

#include <gtest/gtest.h>

namespace {

// A frame of one colour with a one-pixel white line down column `line`.
AM::Image frame(int width, int height, unsigned char grey, int line) {
    AM::ImageObject* object = new AM::ImageObject();
    object->resize(width, height);
    unsigned char* p = object->getWriteData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = p + (static_cast<size_t>(y) * width + x) * 4;
            px[0] = px[1] = px[2] = x == line ? 255 : grey;
            px[3] = 255;
        }
    return AM::Image(object);
}

const unsigned char* at(const AM::Image& image, int x, int y) {
    return image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
}

TEST(ContactSheet, ShrinkingAveragesSoAThinLineFadesInsteadOfVanishing) {
    // Column 403 falls in the source range [400, 404) of thumbnail column 100, so that column
    // alone lightens; column 99 covers 396 to 399 and stays black.
    AM::Image thumb = ContactSheet::shrink(frame(800, 600, 0, 403), 200);
    ASSERT_EQ(200, thumb->getWidth());
    ASSERT_EQ(150, thumb->getHeight());
    EXPECT_EQ(64, at(thumb, 100, 75)[0]) << "one white column of four averages to a quarter";
    EXPECT_EQ(0, at(thumb, 99, 75)[0]);
    EXPECT_EQ(255, at(thumb, 99, 75)[3]);
}

TEST(ContactSheet, TilesRowByRowWithBlackGaps) {
    std::vector<AM::Image> frames;
    // A line at -1 matches no column, so these frames are flat greys of 40, 80, 120, 160 and 200.
    for (int i = 0; i < 5; ++i)
        frames.push_back(frame(80, 60, static_cast<unsigned char>(40 * (i + 1)), -1));
    ContactSheet::Layout layout;
    layout.columns = 2;
    layout.thumbWidth = 20;
    layout.gap = 2;
    AM::Image sheet = ContactSheet::tile(frames, layout);
    // A cell is 20 wide plus a gap of 2, and 60 * 20 / 80 = 15 high plus 2.
    ASSERT_EQ(2 * 22 + 2, sheet->getWidth());
    ASSERT_EQ(3 * 17 + 2, sheet->getHeight());
    EXPECT_EQ(0, at(sheet, 0, 0)[0]) << "the border";
    EXPECT_EQ(40, at(sheet, 2, 2)[0]) << "first frame, top left";
    EXPECT_EQ(80, at(sheet, 24, 2)[0]) << "second frame beside it";
    EXPECT_EQ(120, at(sheet, 2, 19)[0]) << "third frame starts the second row";
    EXPECT_EQ(200, at(sheet, 2, 36)[0]) << "fifth frame alone in the last row";
    EXPECT_EQ(0, at(sheet, 30, 40)[0]) << "no frame in the last row's second place";
    EXPECT_TRUE(ContactSheet::tile({}, layout).isNull());
}

} // namespace
