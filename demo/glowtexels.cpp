#include "glowtexels.h"

#include <cmath>

namespace GlowTexels {

unsigned char value(int column, int row) {
    // Extended precision with single-precision constants: a texel that lands
    // right at a step of the shift below depends on it.
    const long double dx = (column - 32) * 0.03125L;
    const long double dy = (row - 32) * 0.03125L;
    const long double v = 1.0L - std::sqrt(dx * dx + dy * dy);
    const long long scaled = static_cast<long long>((92.0f * v + 256.0f * v * v) * 255.0f);
    if (scaled < 0)
        return 0;
    const long long shifted = scaled >> 8;
    return static_cast<unsigned char>(shifted > 255 ? 255 : shifted);
}

} // namespace GlowTexels
