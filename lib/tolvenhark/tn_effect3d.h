#ifndef TN_EFFECT3D_H
#define TN_EFFECT3D_H

#include "tn_effect.h"

namespace Tolvenhark {

// The base of every OpenGL effect: its setup takes the texture manager of the
// OpenGL device, so that all effects share one manager and its textures.
class Effect3D : public Effect {
public:
    Effect3D() : mContextGeneration(0) {}

    // Throws Tolvenhark::Exception for a device without a texture manager (the
    // software device); an error of the effect's setup passes through and
    // leaves it not initialised.
    void setupInternal(DeviceSDL* device, AM::ArchiveManager* archives) override;

    // The generation of the device's current GL context (DeviceSDL3D), 0 before setup.
    unsigned contextGeneration() const;
    // Whether objects made in the context of the last setup or contextReplaced()
    // still exist: what a destructor asks before it deletes them.
    bool contextCurrent() const {
        return mContextGeneration != 0 && mContextGeneration == contextGeneration();
    }

protected:
    // For effects that make GL objects themselves (textures, display lists)
    // outside the texture manager, which a full-screen switch that loses the
    // context does not rebuild. True once for each replacement of the context
    // since setup (which counts as made in the context it ran in): the effect
    // then makes its objects again, and must not delete the old names, which
    // belong to the lost context.
    bool contextReplaced();

private:
    unsigned mContextGeneration;
};

} // namespace Tolvenhark

#endif
