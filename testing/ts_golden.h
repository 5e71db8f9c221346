#ifndef TS_GOLDEN_H
#define TS_GOLDEN_H

// Golden-image comparison for GL tests. A picture (B, G, R, A, top row first)
// is compared channel by channel, alpha included, with a PNG in the repository.
// A missing golden fails. On failure <name>.actual.png and <name>.diff.png are
// written into the test output folder. With YD_UPDATE_GOLDENS=1 in the
// environment the golden is (re)written from the picture instead and the check
// passes: that is how goldens are made.

#include "am_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport {

// Largest allowed difference of one channel of one pixel, and of the mean over
// every channel of every pixel, both in 8-bit steps.
struct Tolerance {
    int maxDifference;
    double meanDifference;
};

// A tolerance for frames rendered by this very renderer: llvmpipe gives
// identical bytes from run to run, so anything beyond rounding is a change.
const Tolerance kExactFrame = {2, 0.01};

struct Difference {
    int maxDifference = 0;
    double meanDifference = 0.0;
    long differingPixels = 0;
};

// Channel-by-channel difference of two pictures of the same size, plus an
// amplified picture of where they differ (opaque, B, G, R, A).
Difference compareImages(const unsigned char* a, const unsigned char* b, int width, int height,
                         std::vector<unsigned char>* diffImage);

bool readPng(const std::string& path, std::vector<unsigned char>& bgra, int& width, int& height,
             std::string& error);
// Written to a temporary file beside the target and renamed over it.
bool writePng(const std::string& path, const unsigned char* bgra, int width, int height);

bool updatingGoldens();

::testing::AssertionResult matchesGoldenIn(const AM::Image& actual, const std::string& goldenDir,
                                           const std::string& name, const Tolerance& tolerance,
                                           const std::string& outputDir);

#ifdef YD_OUTPUT_DIR
// goldenDir/<name>.png against `actual`; failures write into YD_OUTPUT_DIR.
inline ::testing::AssertionResult matchesGolden(const AM::Image& actual, const std::string& goldenDir,
                                                const std::string& name, const Tolerance& tolerance) {
    return matchesGoldenIn(actual, goldenDir, name, tolerance, YD_OUTPUT_DIR);
}
#endif

} // namespace TestSupport

#endif
