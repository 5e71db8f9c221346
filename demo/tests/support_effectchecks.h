#ifndef SUPPORT_EFFECTCHECKS_H
#define SUPPORT_EFFECTCHECKS_H

// Checks of the effects beyond their frames: what an effect leaves for the
// effects drawn after it (read back from the GL after its update), and how its
// setup fails without its pictures.

#include "tn_effect3d.h"
#include "tn_glinclude.h"

#include "am.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace EffectTest {

struct Capability {
    GLenum cap;
    bool enabled;
    const char* name;
};

// Every capability as it is listed; the failure names the ones that are not.
::testing::AssertionResult leaves(std::initializer_list<Capability> expected);
// The blend function in force.
::testing::AssertionResult blendsWith(GLenum source, GLenum destination);
// The filters and wrap modes of the texture bound to GL_TEXTURE_2D.
::testing::AssertionResult boundTextureHas(GLint filter, GLint wrap);

// The effect's setup over these archives fails, naming the picture, and leaves
// the effect not initialised.
::testing::AssertionResult failsSetupNaming(Tolvenhark::Effect3D& effect, Tolvenhark::DeviceSDL* device,
                                            AM::ArchiveManager& archives, const std::string& picture);

} // namespace EffectTest

#endif
