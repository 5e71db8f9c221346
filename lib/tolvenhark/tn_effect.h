#ifndef TN_EFFECT_H
#define TN_EFFECT_H

#include "script_callback.h"

#include <string>

namespace AM {
class ArchiveManager;
}
namespace Pelkar {
class TextureManager;
}

namespace Tolvenhark {

class DeviceSDL;

// What every effect is to the runner: a timeline callback with a setup step
// that the loading phase runs once, handing it the device, the texture manager
// and the read archives. The links are not owned; they are null until set up.
class Effect : public Script::Callback {
public:
    Effect() : mArchiveManager(nullptr), mInitialised(false), mDevice(nullptr), mTextureManager(nullptr) {}
    ~Effect() override {}

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    void resetTriggers() override {}
    void executeTrigger(float, const std::string&, const std::string&) override {}
    void updateSpline(float, const std::string&, float) override {}
    void update(float time, float deltaTime, float progress) override = 0;

    // Loads the effect's pictures, textures or scene.
    virtual void setup(AM::ArchiveManager& archives) = 0;
    virtual void setup() {}
    virtual void setupInternal(DeviceSDL* device, AM::ArchiveManager* archives) = 0;

    bool isInitialised() const { return mInitialised; }
    DeviceSDL* getDevice() const { return mDevice; }
    Pelkar::TextureManager* getTextureManager() const { return mTextureManager; }
    AM::ArchiveManager* getArchiveManager() const { return mArchiveManager; }

protected:
    AM::ArchiveManager* mArchiveManager;
    bool mInitialised;
    DeviceSDL* mDevice;
    Pelkar::TextureManager* mTextureManager;
};

} // namespace Tolvenhark

#endif
