/*
 * Turns GL state and setup errors into assertion results whose messages say what was found. The
 * state checks query the current context, so they must run before anything else changes the
 * capabilities, blend function or bound texture. The setup check runs an effect's setup itself and
 * inspects the exception and the effect afterwards.
 */
#include "support_effectchecks.h"

namespace EffectTest {

::testing::AssertionResult leaves(std::initializer_list<Capability> expected) {
    std::string wrong;
    // The loop goes on after a mismatch, so one message lists them all with the state found: a
    // capability expected on but found disabled adds its name and " off".
    for (const Capability& c : expected)
        if ((glIsEnabled(c.cap) == GL_TRUE) != c.enabled)
            wrong += std::string(" ") + c.name + (c.enabled ? " off" : " on");
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "left" << wrong;
}

::testing::AssertionResult blendsWith(GLenum source, GLenum destination) {
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    if (static_cast<GLenum>(src) == source && static_cast<GLenum>(dst) == destination)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "blend function 0x" << std::hex << src << ", 0x" << dst;
}

::testing::AssertionResult boundTextureHas(GLint filter, GLint wrap) {
    // Minifying and magnifying must share one filter, and both directions one wrap mode; a texture
    // that mixes them fails here.
    GLint values[4] = {0, 0, 0, 0};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &values[0]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &values[1]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &values[2]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &values[3]);
    if (values[0] == filter && values[1] == filter && values[2] == wrap && values[3] == wrap)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "filters 0x" << values[0] << ", 0x" << values[1]
                                         << ", wraps 0x" << values[2] << ", 0x" << values[3];
}

::testing::AssertionResult failsSetupNaming(Tolvenhark::Effect3D& effect, Tolvenhark::DeviceSDL* device,
                                            AM::ArchiveManager& archives, const std::string& picture) {
    try {
        effect.setupInternal(device, &archives);
    } catch (const std::exception& error) {
        // The message is checked before the initialised flag, so an error about something else is
        // reported as such. Exceptions not derived from std::exception pass through to the test.
        if (std::string(error.what()).find(picture) == std::string::npos)
            return ::testing::AssertionFailure()
                   << "the error does not name " << picture << ": " << error.what();
        if (effect.isInitialised())
            return ::testing::AssertionFailure() << "initialised all the same";
        return ::testing::AssertionSuccess();
    }
    // Reached only when setup returned without throwing.
    return ::testing::AssertionFailure() << "set up without " << picture;
}

} // namespace EffectTest
