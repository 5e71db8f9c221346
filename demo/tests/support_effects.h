#ifndef SUPPORT_EFFECTS_H
#define SUPPORT_EFFECTS_H

// The fixture of the effects' GL tests: a real 800 x 600 window, the stage's
// archives as the demo reads them (its data/ folder and the read-only zip), and
// frames drawn over a plain clear or over one of the two scene players, the
// grounds an effect meets in the demo. Goldens live in demo/tests/goldens.

#include "clear.h"
#include "drevplayer.h"

#include "am.h"
#include "ts_gltest.h"
#include "ts_golden.h"

#include <memory>
#include <string>

namespace EffectTest {

extern const std::string kGoldens;

// Frames over a scene: the scene player draws the same pixels on every run.
const TestSupport::Tolerance kOverSceneFrame = TestSupport::kExactFrame;

// Two frames of this renderer, byte for byte (an effect that draws nothing).
::testing::AssertionResult sameFrame(const AM::Image& actual, const AM::Image& expected);

class EffectFrames : public TestSupport::GLDeviceTest {
protected:
    void SetUp() override;
    // Drops the scene players while the window still exists.
    void TearDown() override;

    // Sets the effect up as the loading phase does.
    void setUp(Tolvenhark::Effect3D& effect);
    // The same, with rand() seeded right before, so its frames repeat.
    void setUpSeeded(Tolvenhark::Effect3D& effect, unsigned seed);

    // Begins a frame and clears it to the colour (0 to 255 each), as "clear" does.
    void beginOverClear(int red = 64, int green = 64, int blue = 64);
    // Begins a frame, clears it to black and draws the scene ("avgrund.xml" or
    // "katedral.xml") at its track time, leaving its camera view and depth.
    void beginOverScene(const std::string& description, float sceneTime);
    // The scene player of that description, made and set up once per test.
    DrevPlayer& scene(const std::string& description);

    // Whether setting the effect up over archives without any file fails, as
    // the loading phase would, with an error that names the file.
    ::testing::AssertionResult setupFailsNaming(Tolvenhark::Effect3D& effect, const std::string& file);

    // Ends the frame and returns what it showed.
    AM::Image finish() { return endFrameAndCapture(); }
    ::testing::AssertionResult matches(const AM::Image& frame, const std::string& golden,
                                       const TestSupport::Tolerance& tolerance = TestSupport::kExactFrame);

    AM::ArchiveManager archives;

private:
    Clear mBackground;
    std::unique_ptr<DrevPlayer> mAbyss;
    std::unique_ptr<DrevPlayer> mCathedral;
};

// The same frames on a device whose full-screen switch loses the GL context,
// for effects that make GL objects of their own and must make them again.
class EffectFramesLosingContext : public EffectFrames {
protected:
    Tolvenhark::DeviceSDL3D* createDevice() override { return new TestSupport::ContextLosingDevice(); }
    // A switch that replaces the context (and every raw GL object in it).
    void loseContext();
};

} // namespace EffectTest

#endif
