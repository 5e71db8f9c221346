#include "overlayring.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

const float kPi = 3.14159265f;

OverlayRing::Corner corner(float s, float t) {
    // Texture row 0 is the top of the screen.
    return {s, t, s * 2.0f - 1.0f, 1.0f - t * 2.0f};
}

// Where the ray from the centre at angle a leaves the picture.
OverlayRing::Corner border(float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return corner(0.5f + dx * reach, 0.5f + dy * reach);
}

} // namespace

float OverlayRing::clearRadius(const unsigned char* bgra, int width, int height) {
    if (bgra == nullptr || width < 2 || height < 2)
        return 0.0f;
    // The nearest texel centre with any opacity bounds the hole.
    float nearest = 0.5f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (bgra[(static_cast<size_t>(y) * width + x) * 4 + 3] == 0)
                continue;
            const float ds = (x + 0.5f) / width - 0.5f, dt = (y + 0.5f) / height - 0.5f;
            nearest = std::min(nearest, std::sqrt(ds * ds + dt * dt));
        }
    // A sample reads the four texels around it: keep two texels' diagonal away.
    const float texel = 1.0f / static_cast<float>(std::min(width, height));
    return std::max(0.0f, nearest - 2.0f * std::sqrt(2.0f) * texel);
}

std::vector<OverlayRing::Corner> OverlayRing::quads(float radius) {
    if (!(radius > 0.0f))
        return {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
    std::vector<Corner> out;
    // Rays every 360 / kSides degrees from 45: the picture's corners lie on
    // rays, so that each quad reaches one side of the screen only.
    for (int i = 0; i < kSides; ++i) {
        const float a0 = kPi / 4.0f + 2.0f * kPi * i / kSides;
        const float a1 = kPi / 4.0f + 2.0f * kPi * (i + 1) / kSides;
        const Corner inner0 = corner(0.5f + radius * std::cos(a0), 0.5f + radius * std::sin(a0));
        const Corner inner1 = corner(0.5f + radius * std::cos(a1), 0.5f + radius * std::sin(a1));
        out.push_back(border(a1));
        out.push_back(border(a0));
        out.push_back(inner0);
        out.push_back(inner1);
    }
    return out;
}
