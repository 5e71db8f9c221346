/*
 * Reads two generated square pictures pixel by pixel, four bytes each with alpha last. The sun
 * sprite must be solid in the centre and fade out before its border; the environment must be
 * opaque throughout, dark in a low row, bright in the middle row and nearly white somewhere.
 */
#include "ct_glowpictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int brightness(const unsigned char* px) {
    return px[0] + px[1] + px[2];
}

TEST(Pictures, TheSunIsASoftGlowThatEndsBeforeItsBorder) {
    const int n = 128;
    AM::Image sun = Content::makeSunSprite(n);
    ASSERT_EQ(n, sun->getWidth());
    const unsigned char* p = sun->getData();
    auto alpha = [&](int x, int y) { return static_cast<int>(p[(y * n + x) * 4 + 3]); };
    EXPECT_EQ(255, alpha(n / 2, n / 2));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(0, alpha(i, 0)) << i;
        EXPECT_EQ(0, alpha(0, i)) << i;
        EXPECT_EQ(0, alpha(i, n - 1)) << i;
        EXPECT_EQ(0, alpha(n - 1, i)) << i;
    }
    // Walks right from the centre: alpha may hold or fall at each step but never rise again.
    for (int x = n / 2 + 1; x < n; ++x)
        EXPECT_LE(alpha(x, n / 2), alpha(x - 1, n / 2)) << x;
    EXPECT_GT(alpha(n / 2 + n / 4, n / 2), 0) << "a glow, not a dot";
}

TEST(Pictures, TheEnvironmentIsOpaqueWithADarkFloorABrightHorizonAndAHotLight) {
    const int n = 256;
    AM::Image environment = Content::makeMetalEnvironment(n);
    ASSERT_EQ(n, environment->getWidth());
    const unsigned char* p = environment->getData();
    int hottest = 0;
    for (int i = 0; i < n * n; ++i) {
        ASSERT_EQ(255, p[i * 4 + 3]) << i;
        hottest = std::max(hottest, brightness(p + i * 4));
    }
    // Three bytes sum to at most 765, so 750 needs an average of 250.
    EXPECT_GE(hottest, 3 * 250);
    // Row 0 mirrors what lies below the ball, the middle row the horizon.
    const unsigned char* floor = p + (16 * n + n / 2) * 4;
    const unsigned char* horizon = p + (n / 2 * n + n / 2) * 4;
    EXPECT_LT(brightness(floor) * 3, brightness(horizon));
}

} // namespace
