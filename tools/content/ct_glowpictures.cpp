#include "ct_glowpictures.h"

#include <algorithm>
#include <cmath>

namespace Content {
namespace {

const float kPi = 3.14159265f;

struct Colour {
    float r, g, b;
};

Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

unsigned char byteOf(float value) {
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void put(unsigned char* px, const Colour& c, float alpha) {
    px[0] = byteOf(c.b);
    px[1] = byteOf(c.g);
    px[2] = byteOf(c.r);
    px[3] = byteOf(alpha);
}

AM::Image blankPicture(int size) {
    AM::ImageObject* object = new AM::ImageObject();
    object->resize(size, size);
    return AM::Image(object);
}

// What the nave sends along the direction (x, y, z) (y up, z toward the eye).
Colour naveLight(float x, float y, float z) {
    const Colour floorDark = {0.10f, 0.07f, 0.05f};
    const Colour floorNear = {0.32f, 0.24f, 0.16f};
    const Colour horizon = {1.00f, 0.88f, 0.66f};
    const Colour vault = {0.46f, 0.36f, 0.24f};
    Colour c;
    if (y < 0.0f) {
        // The floor: dark, a little brighter toward the horizon, with a sharp edge.
        c = mix(floorNear, floorDark, std::min(1.0f, -y * 3.0f));
    } else {
        c = mix(horizon, vault, std::pow(std::min(1.0f, y * 1.6f), 0.6f));
        // Tall windows around the walls, each with a colour of its own.
        const float azimuth = std::atan2(x, -z);
        const float window = std::fmod(azimuth / (2.0f * kPi) * 7.0f + 7.5f, 1.0f);
        if (y > 0.08f && y < 0.55f && std::fabs(window - 0.5f) < 0.11f) {
            static const Colour glass[7] = {
                {0.55f, 0.70f, 1.00f}, {1.00f, 0.45f, 0.30f}, {1.00f, 0.85f, 0.40f}, {0.50f, 0.95f, 0.70f},
                {0.80f, 0.55f, 1.00f}, {1.00f, 0.70f, 0.45f}, {0.60f, 0.85f, 1.00f}};
            const int pane = static_cast<int>(std::floor(azimuth / (2.0f * kPi) * 7.0f + 7.5f)) % 7;
            c = mix(c, glass[pane], 0.85f);
        }
    }
    // One hot light high to the left, the highlight that makes the metal shine.
    const float lx = -0.45f, ly = 0.62f, lz = 0.64f;
    const float facing = std::max(0.0f, x * lx + y * ly + z * lz);
    const float hot = std::pow(facing, 60.0f);
    return {c.r + hot, c.g + hot, c.b + hot * 0.9f};
}

} // namespace

AM::Image makeSunSprite(int size) {
    AM::Image picture = blankPicture(size);
    unsigned char* p = picture->getWriteData();
    const Colour core = {1.0f, 0.98f, 0.90f};
    const Colour rim = {1.0f, 0.62f, 0.28f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2.0f - 1.0f;
            const float v = (y + 0.5f) / size * 2.0f - 1.0f;
            // The glow ends well inside the border, so no edge of the quad shows.
            const float d = std::min(1.0f, std::sqrt(u * u + v * v) / 0.96f);
            const float halo = (1.0f - d) * (1.0f - d);
            const float alpha = std::min(1.0f, 0.75f * std::exp(-d * d * 18.0f) + 0.55f * halo);
            put(p + (static_cast<size_t>(y) * size + x) * 4, mix(core, rim, std::sqrt(d)), alpha);
        }
    return picture;
}

AM::Image makeMetalEnvironment(int size) {
    AM::Image picture = blankPicture(size);
    unsigned char* p = picture->getWriteData();
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            // The picture's place on the mirror ball: (a, b) in [-1, 1], b up
            // in the mirrored world where the row number grows.
            float a = (column + 0.5f) / size * 2.0f - 1.0f;
            float b = (row + 0.5f) / size * 2.0f - 1.0f;
            const float r2 = a * a + b * b;
            if (r2 > 1.0f) {
                // Beyond the ball's rim: what lies straight behind it.
                const float scale = 0.9999f / std::sqrt(r2);
                a *= scale;
                b *= scale;
            }
            const float nz = std::sqrt(std::max(0.0f, 1.0f - a * a - b * b));
            // The view ray (0, 0, -1) mirrored about the normal (a, b, nz).
            const Colour c = naveLight(2.0f * nz * a, 2.0f * nz * b, 2.0f * nz * nz - 1.0f);
            put(p + (static_cast<size_t>(row) * size + column) * 4, c, 1.0f);
        }
    return picture;
}

} // namespace Content
