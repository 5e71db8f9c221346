// The golden-image comparison every GL test relies on: it must fail for a
// missing golden, for any channel (alpha too) beyond its tolerance, and leave
// the actual picture and a difference picture behind when it fails.
#include "ts_golden.h"
#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Every failure of stat counts as "not there", so a path whose folder is absent also gives false.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Each test works in a folder named after itself, so no test sees the golden or output pictures of
// another. A test that needs a golden writes it first.
class GoldenCompare : public ::testing::Test {
protected:
    void SetUp() override {
        // With this variable set, a comparison writes the golden instead of judging against it, so
        // a value inherited from the shell would spoil the tests that expect a failure.
        unsetenv("YD_UPDATE_GOLDENS");
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // mkdir makes one level at a time, so parents come before children. Its result is ignored
        // because the folders remain from an earlier run.
        mkdir(YD_OUTPUT_DIR "/golden_compare", 0755);
        mDir = std::string(YD_OUTPUT_DIR) + "/golden_compare/" + test;
        mkdir(mDir.c_str(), 0755);
        mGoldens = mDir + "/goldens";
        mOutput = mDir + "/output";
        mkdir(mGoldens.c_str(), 0755);
        mkdir(mOutput.c_str(), 0755);
        // Pictures left by an earlier run would make wroteActual() and wroteDiff() true without
        // this run having written anything.
        std::remove((mOutput + "/pic.actual.png").c_str());
        std::remove((mOutput + "/pic.diff.png").c_str());
    }
    void TearDown() override { unsetenv("YD_UPDATE_GOLDENS"); }

    // All four channels get the same value, and pixels lie four bytes apart without gaps: channel
    // c of pixel p is byte 4 * p + c.
    static AM::Image picture(int width, int height, unsigned char value) {
        AM::Image image = TestSupport::makeImage(width, height);
        std::vector<unsigned char>::size_type size = static_cast<size_t>(width) * height * 4;
        unsigned char* data = image->getWriteData();
        for (size_t i = 0; i < size; ++i)
            data[i] = value;
        return image;
    }
    void writeGolden(const AM::Image& image) {
        ASSERT_TRUE(TestSupport::writePng(mGoldens + "/pic.png", image->getData(), image->getWidth(),
                                          image->getHeight()));
    }
    ::testing::AssertionResult compare(const AM::Image& image, TestSupport::Tolerance tolerance = {2, 0.01}) {
        // The tolerance holds the largest difference allowed in one channel, then the mean allowed
        // over all channels. A value equal to its limit still passes.
        return TestSupport::matchesGoldenIn(image, mGoldens, "pic", tolerance, mOutput);
    }
    bool wroteActual() const { return exists(mOutput + "/pic.actual.png"); }
    bool wroteDiff() const { return exists(mOutput + "/pic.diff.png"); }

    std::string mDir;
    std::string mGoldens;
    std::string mOutput;
};

TEST_F(GoldenCompare, AMissingGoldenFailsAndLeavesThePicture) {
    const ::testing::AssertionResult result = compare(picture(8, 4, 100));
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("YD_UPDATE_GOLDENS=1"), std::string::npos)
        << result.message();
    EXPECT_TRUE(wroteActual());
}

TEST_F(GoldenCompare, EqualAndNearlyEqualPicturesPass) {
    AM::Image golden = picture(32, 32, 100);
    writeGolden(golden);
    EXPECT_TRUE(compare(golden));
    AM::Image near = picture(32, 32, 100);
    // The mean is 2 / 4096, about 0.0005, well below 0.01, and the largest difference equals the
    // limit of 2.
    near->getWriteData()[5] = 102; // one channel of one pixel, two steps off
    EXPECT_TRUE(compare(near));
    EXPECT_FALSE(wroteActual());
    EXPECT_FALSE(wroteDiff());
}

TEST_F(GoldenCompare, EveryChannelCountsAlphaIncluded) {
    writeGolden(picture(8, 4, 100));
    for (int channel = 0; channel < 4; ++channel) {
        AM::Image changed = picture(8, 4, 100);
        // Pixel 9 is column 1 of row 1 in a picture 8 wide. The step of 3 is over the limit of 2.
        changed->getWriteData()[4 * 9 + channel] = 103;
        EXPECT_FALSE(compare(changed)) << "channel " << channel;
    }
    EXPECT_TRUE(wroteActual());
    EXPECT_TRUE(wroteDiff());

    std::vector<unsigned char> diff;
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(TestSupport::readPng(mOutput + "/pic.diff.png", diff, width, height, error)) << error;
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    EXPECT_NE(diff[4 * 9 + 0], 0) << "an alpha difference shows in the diff";
    EXPECT_EQ(diff[4 * 8 + 0], 0) << "an equal pixel stays black";
}

TEST_F(GoldenCompare, TheMeanCatchesManySmallDifferences) {
    writeGolden(picture(8, 4, 100));
    AM::Image shifted = picture(8, 4, 101); // every channel one step off: max 1, mean 1
    // The largest difference, 1, is within 2 both times, so the mean alone decides: 1 is over 0.5
    // but not over 1.0.
    EXPECT_FALSE(compare(shifted, {2, 0.5}));
    EXPECT_TRUE(compare(shifted, {2, 1.0}));
}

TEST_F(GoldenCompare, ASizeMismatchFails) {
    writeGolden(picture(8, 4, 100));
    // Both pictures hold 128 bytes of the same value, so only the width and height can tell them
    // apart.
    EXPECT_FALSE(compare(picture(4, 8, 100)));
    EXPECT_TRUE(wroteActual());
}

TEST_F(GoldenCompare, UpdatingWritesTheGoldenThatThenMatches) {
    setenv("YD_UPDATE_GOLDENS", "1", 1);
    AM::Image image = picture(8, 4, 42);
    EXPECT_TRUE(compare(image));
    unsetenv("YD_UPDATE_GOLDENS");
    EXPECT_TRUE(exists(mGoldens + "/pic.png"));
    EXPECT_TRUE(compare(image));
    // 60 is 18 away from the stored 42, which shows that the passes above came from a real
    // comparison.
    EXPECT_FALSE(compare(picture(8, 4, 60)));
}

TEST(GoldenDifference, CountsPixelsAndTheLargestChannel) {
    const unsigned char a[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    const unsigned char b[8] = {10, 20, 30, 40, 50, 65, 70, 79};
    const TestSupport::Difference d = TestSupport::compareImages(a, b, 2, 1, nullptr);
    // Only the second pixel differs, by 5 and by 1 in two channels: it counts once, and the mean
    // spreads the sum of 6 over all 8 channels.
    EXPECT_EQ(d.maxDifference, 5);
    EXPECT_EQ(d.differingPixels, 1);
    EXPECT_DOUBLE_EQ(d.meanDifference, 6.0 / 8.0);
}

} // namespace
