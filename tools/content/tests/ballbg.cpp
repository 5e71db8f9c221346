/*
 * Tests the JPEG encoder and the painted ball background. The encoder is checked by decoding its
 * bytes with the asset manager and comparing pixels, and by a picture it must refuse. The
 * background is checked by brightness at chosen places, not against a stored picture, so small
 * changes in the painting still pass.
 */
#include "ct_ballbg.h"
#include "ct_jpeg.h"

#include "am.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

AM::Image decodeJpeg(const std::vector<unsigned char>& bytes) {
    AM::ImageManager images;
    return images.loadImage("decoded.jpg", AM::makeFile("decoded.jpg", bytes.data(), bytes.size()), true);
}

// The sum of the three colour channels, 0 to 765; alpha is left out.
int brightness(const AM::Image& picture, int x, int y) {
    const unsigned char* p = picture->getData() + (static_cast<size_t>(y) * picture->getWidth() + x) * 4;
    return p[0] + p[1] + p[2];
}

TEST(Jpeg, ThePictureComesBackThroughTheDecoder) {
    AM::Image picture(new AM::ImageObject());
    picture->resize(64, 32);
    unsigned char* p = picture->getWriteData();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* px = p + (y * 64 + x) * 4;
            // Stays within a byte: 63 * 4 is 252 across, and 31 * 8 is 248 down.
            px[0] = static_cast<unsigned char>(x * 4); // blue across
            px[1] = 128;
            px[2] = static_cast<unsigned char>(y * 8); // red down
            px[3] = 7;                                 // dropped
        }
    std::string error;
    const std::vector<unsigned char> bytes = Content::encodeJpeg(picture, 95, error);
    ASSERT_FALSE(bytes.empty()) << error;
    const AM::Image decoded = decodeJpeg(bytes);
    ASSERT_EQ(64, decoded->getWidth());
    ASSERT_EQ(32, decoded->getHeight());
    const unsigned char* d = decoded->getData();
    for (int i = 0; i < 64 * 32 * 4; i += 4) {
        // JPEG is lossy, so each colour may differ by up to 8 steps at quality 95.
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::abs(d[i + c] - p[i + c]), 8) << "pixel " << i / 4 << " channel " << c;
        // JPEG stores no alpha, so the 7 written above must come back as opaque.
        ASSERT_EQ(255, d[i + 3]);
    }
}

TEST(Jpeg, ACompressorErrorIsReportedNotFatal) {
    // Never given a size, so there is nothing to compress; the call must return no bytes and a
    // reason.
    AM::Image empty(new AM::ImageObject());
    std::string error;
    EXPECT_TRUE(Content::encodeJpeg(empty, 90, error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(BallBackground, ADuskRangeUnderADarkSky) {
    const AM::Image picture =
        Content::makeBallBackground(Content::kBallBackgroundWidth, Content::kBallBackgroundHeight);
    ASSERT_EQ(2048, picture->getWidth());
    ASSERT_EQ(512, picture->getHeight());
    // Along the whole pan, sky on top, a glow at the horizon, dark rock below it.
    for (int x = 100; x < 2048; x += 300) {
        // Samples columns 100, 400 and on to 1900; a sum under 120 means a channel average below
        // 40.
        EXPECT_LT(brightness(picture, x, 10), 120) << x;
        EXPECT_LT(brightness(picture, x, 480), 60) << x;
    }
    // Keeps the brightest pixel of rows 240 to 329, so one bright spot is enough to pass.
    int glow = 0;
    for (int y = 240; y < 330; ++y)
        for (int x = 0; x < 2048; ++x)
            glow = std::max(glow, brightness(picture, x, y));
    EXPECT_GT(glow, 300) << "the sky glows where it meets the range";
    EXPECT_GT(brightness(picture, 300, 150), 300) << "the planet stands in the first window";
    std::string error;
    EXPECT_FALSE(Content::encodeJpeg(picture, 90, error).empty()) << error;
}

} // namespace
