/*
 * Carries the effect tests from an open window to a compared picture. SetUp opens the stage's
 * archives and prepares the background; a test then sets up its effect, begins a frame over a
 * clear colour or a scene, draws, and compares the captured frame with a golden. The background
 * and the scene players are shared by the frames of one test, and the players are made on first
 * use.
 */
#include "support_effects.h"

#include <cstdio>
#include <cstdlib>

#ifndef YD_STAGE_DIR
#error "YD_STAGE_DIR names the stage the content tool lays out"
#endif

namespace EffectTest {

const std::string kGoldens = std::string(YD_SOURCE_DIR) + "/demo/tests/goldens";

::testing::AssertionResult sameFrame(const AM::Image& actual, const AM::Image& expected) {
    // Sizes must agree first, because the comparison below walks both buffers with the one width
    // and height.
    if (actual->getWidth() != expected->getWidth() || actual->getHeight() != expected->getHeight())
        return ::testing::AssertionFailure() << "the frames differ in size";
    const TestSupport::Difference d = TestSupport::compareImages(
        actual->getData(), expected->getData(), actual->getWidth(), actual->getHeight(), nullptr);
    if (d.maxDifference == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << d.differingPixels << " pixels differ, by up to " << d.maxDifference;
}

void EffectFrames::SetUp() {
    TestSupport::GLDeviceTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so without this
    // check the setup below would go on with no usable device.
    if (IsSkipped() || HasFatalFailure())
        return;
    archives.addArchive(std::string(YD_STAGE_DIR) + "/data/");
    archives.addArchive("zip://" + std::string(YD_STAGE_DIR) + "/quenmaravostil.yqd");
    setUp(mBackground);
}

void EffectFrames::TearDown() {
    mAbyss.reset();
    mCathedral.reset();
    TestSupport::GLDeviceTest::TearDown();
}

void EffectFrames::setUp(Tolvenhark::Effect3D& effect) {
    effect.setupInternal(&device(), &archives);
}

void EffectFrames::setUpSeeded(Tolvenhark::Effect3D& effect, unsigned seed) {
    // Seeding comes right before setup, so the random numbers drawn there and later start from a
    // known place.
    std::srand(seed);
    setUp(effect);
}

void EffectFrames::beginOverClear(int red, int green, int blue) {
    char color[16];
    // The trigger cuts its value into pieces of three characters, so each part needs its leading
    // zeros: 64, 64, 64 becomes "064064064". Values must stay within three characters.
    std::snprintf(color, sizeof color, "%03d%03d%03d", red, green, blue);
    device().beginFrame();
    mBackground.executeTrigger(0, "color", color);
    mBackground.update(0, 0, 0);
}

DrevPlayer& EffectFrames::scene(const std::string& description) {
    // Any name but "avgrund.xml" selects the second player, which keeps the description it was
    // first made with.
    std::unique_ptr<DrevPlayer>& player = description == "avgrund.xml" ? mAbyss : mCathedral;
    if (!player) {
        player.reset(new DrevPlayer(description, 2000.0f));
        setUp(*player);
    }
    return *player;
}

void EffectFrames::beginOverScene(const std::string& description, float sceneTime) {
    // Fetched before the frame begins, so a player's first setup does not run inside it.
    DrevPlayer& player = scene(description);
    beginOverClear(0, 0, 0);
    player.update(sceneTime, 0.0f, 0.0f);
}

::testing::AssertionResult EffectFrames::setupFailsNaming(Tolvenhark::Effect3D& effect,
                                                          const std::string& file) {
    AM::ArchiveManager empty;
    // An archive over a folder meant not to exist supplies no files, so the first one the effect
    // asks for should raise the error.
    empty.addArchive(std::string(YD_OUTPUT_DIR) + "/no_such_folder/");
    try {
        effect.setupInternal(&device(), &empty);
    } catch (const std::exception& error) {
        if (effect.isInitialised())
            return ::testing::AssertionFailure() << "initialised after an error";
        if (std::string(error.what()).find(file) == std::string::npos)
            return ::testing::AssertionFailure()
                   << "the error does not name " << file << ": " << error.what();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no error";
}

::testing::AssertionResult EffectFrames::matches(const AM::Image& frame, const std::string& golden,
                                                 const TestSupport::Tolerance& tolerance) {
    return TestSupport::matchesGolden(frame, kGoldens, golden, tolerance);
}

void EffectFramesLosingContext::loseContext() {
    // The generation number tells contexts apart; an unchanged one would mean that the test never
    // exercised the loss.
    const unsigned generation = device().getContextGeneration();
    device().setFullscreen(false);
    EXPECT_NE(generation, device().getContextGeneration()) << "the switch kept its context";
}

} // namespace EffectTest
