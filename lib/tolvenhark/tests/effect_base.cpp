// The effect bases without a window: what a fresh effect holds, and the refusal
// of a device that has no texture manager.
#include "tn_device_sdl2d.h"
#include "tn_effect3d.h"
#include "tn_exception.h"

#include "am.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Supplies just update and setup, so any other call made on it reaches what the bases inherit or
// define. The counters show whether a base called through.
class Minimal : public Tolvenhark::Effect3D {
public:
    void update(float time, float deltaTime, float progress) override {
        ++updates;
        lastTime = time + deltaTime + progress;
    }
    void setup(AM::ArchiveManager&) override { ++setups; }

    int updates = 0;
    int setups = 0;
    float lastTime = 0.0f;
};

TEST(EffectBase, StartsWithoutLinks) {
    Minimal effect;
    EXPECT_FALSE(effect.isInitialised());
    EXPECT_EQ(effect.getDevice(), nullptr);
    EXPECT_EQ(effect.getTextureManager(), nullptr);
    EXPECT_EQ(effect.getArchiveManager(), nullptr);
}

TEST(EffectBase, TimelineCallsAnEffectDoesNotHandleDoNothing) {
    Minimal effect;
    // Called through the interface, as a timeline would. Minimal overrides none of the next three
    // calls, so the inherited versions run and must leave the counter at 0; update then raises it
    // to 1, which shows that the reference does reach the effect.
    Script::Callback& callback = effect;
    callback.resetTriggers();
    callback.executeTrigger(1.0f, "crash", "1");
    callback.updateSpline(1.0f, "alpha", 0.5f);
    EXPECT_EQ(effect.updates, 0);
    callback.update(1.0f, 0.5f, 0.25f);
    EXPECT_EQ(effect.updates, 1);
    EXPECT_EQ(effect.setups, 0);
}

TEST(EffectBase, SoftwareDeviceIsRefusedWithAClearError) {
    Tolvenhark::DeviceSDL2D device;
    device.open("software", 32, 24, false);
    AM::ArchiveManager archives;
    Minimal effect;
    try {
        // The device is open, so it is refused for its kind and not for its state. The refusal has
        // to come before setup is called, leaving the effect as if nothing had been tried.
        effect.setupInternal(&device, &archives);
        FAIL() << "set up on the software device";
    } catch (const Tolvenhark::Exception& error) {
        EXPECT_NE(std::strstr(error.what(), "OpenGL device"), nullptr) << error.what();
    }
    EXPECT_FALSE(effect.isInitialised());
    EXPECT_EQ(effect.setups, 0);
    EXPECT_EQ(effect.getTextureManager(), nullptr);
    // A null device is answered with the same exception type.
    EXPECT_THROW(effect.setupInternal(nullptr, &archives), Tolvenhark::Exception);
}

} // namespace
