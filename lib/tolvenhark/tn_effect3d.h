#ifndef TN_EFFECT3D_H
#define TN_EFFECT3D_H

#include "tn_effect.h"

namespace Tolvenhark {

// The base of every OpenGL effect: its setup takes the texture manager of the
// OpenGL device, so that all effects share one manager and its textures.
class Effect3D : public Effect {
public:
    // Throws Tolvenhark::Exception for a device without a texture manager (the
    // software device); an error of the effect's setup passes through and
    // leaves it not initialised.
    void setupInternal(DeviceSDL* device, AM::ArchiveManager* archives) override;
};

} // namespace Tolvenhark

#endif
