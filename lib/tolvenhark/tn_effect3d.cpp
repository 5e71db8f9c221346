/*
 * Ties an effect to the OpenGL device and remembers which GL context its objects were made in.
 * Setup refuses a device without a texture manager before it stores anything, hands the archives
 * to the shared manager and then runs the effect's own setup(). Later, contextReplaced() compares
 * the stored generation with the device's.
 */
#include "tn_effect3d.h"

#include "tn_assert.h"
#include "tn_device_sdl3d.h"
#include "tn_exception.h"

#include "pk_texturemanager.h"

namespace Tolvenhark {

void Effect3D::setupInternal(DeviceSDL* device, AM::ArchiveManager* archives) {
    TN_ASSERT(archives != nullptr);
    DeviceSDL3D* glDevice = dynamic_cast<DeviceSDL3D*>(device);
    Pelkar::TextureManager* textures = glDevice ? glDevice->getTextureManager() : nullptr;
    if (textures == nullptr)
        throw Exception("[Tolvenhark] An effect needs the OpenGL device: this device has no texture manager "
                        "(window type must be \"opengl\")");
    mDevice = device;
    mTextureManager = textures;
    mArchiveManager = archives;
    mTextureManager->setArchiveManager(archives);
    // Recorded before setup(), so that objects made there already count as belonging to this
    // context.
    mContextGeneration = glDevice->getContextGeneration();
    setup(*archives);
    mInitialised = true;
}

unsigned Effect3D::contextGeneration() const {
    // Set up only on the OpenGL device (setupInternal refuses any other).
    const DeviceSDL3D* device = static_cast<const DeviceSDL3D*>(mDevice);
    return device ? device->getContextGeneration() : 0;
}

bool Effect3D::contextReplaced() {
    const unsigned current = contextGeneration();
    if (current == mContextGeneration)
        return false;
    mContextGeneration = current;
    return true;
}

} // namespace Tolvenhark
