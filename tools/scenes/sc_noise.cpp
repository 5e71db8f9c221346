/*
 * Produces repeatable pseudo-random values from a seed. lattice hashes integer coordinates to a
 * number, value and value3 blend the surrounding lattice numbers, and the fractal methods add up
 * octaves of those blends. Noise keeps no changing state, so its results depend only on seed and
 * arguments, whereas each Random::next call moves the sequence on and the order of calls matters.
 */
#include "sc_noise.h"

#include <cmath>

namespace Scenes {
namespace {

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

int wrap(int value, int period) {
    if (period <= 0)
        return value;
    // The remainder of a negative value is negative in C++: -1 with period 4 gives -1, then 3.
    const int r = value % period;
    return r < 0 ? r + period : r;
}

} // namespace

float Noise::lattice(int x, int y, int z) const {
    uint32_t h = mSeed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u) ^
                 (static_cast<uint32_t>(z) * 0xcb1ab31fu);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float Noise::value(float x, float y, int period) const {
    // floor, not a plain cast, keeps negatives continuous: -0.25 lies in cell -1 at fraction 0.75.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - x0);
    const float fy = smooth(y - y0);
    const int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    const int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    const float top = lattice(xa, ya) + (lattice(xb, ya) - lattice(xa, ya)) * fx;
    const float bottom = lattice(xa, yb) + (lattice(xb, yb) - lattice(xa, yb)) * fx;
    return top + (bottom - top) * fy;
}

float Noise::value3(float x, float y, float z) const {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const int z0 = static_cast<int>(std::floor(z));
    const float fx = smooth(x - x0), fy = smooth(y - y0), fz = smooth(z - z0);
    float planes[2];
    for (int k = 0; k < 2; ++k) {
        const float a =
            lattice(x0, y0, z0 + k) + (lattice(x0 + 1, y0, z0 + k) - lattice(x0, y0, z0 + k)) * fx;
        const float b = lattice(x0, y0 + 1, z0 + k) +
                        (lattice(x0 + 1, y0 + 1, z0 + k) - lattice(x0, y0 + 1, z0 + k)) * fx;
        planes[k] = a + (b - a) * fy;
    }
    return planes[0] + (planes[1] - planes[0]) * fz;
}

// octaves must be at least 1, or the final division is 0 by 0.
float Noise::fractal(float x, float y, int octaves, int period) const {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x, y, period) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // Doubles along with x and y so that every octave repeats over the same distance; 0 stays
        // 0, meaning no repeat.
        period *= 2;
        weight *= 0.5f;
    }
    // The weights of 3 octaves add up to 0.875; dividing by that restores the full range.
    return sum / total;
}

float Noise::fractal3(float x, float y, float z, int octaves) const {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += value3(x, y, z) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        z *= 2.0f;
        weight *= 0.5f;
    }
    return sum / total;
}

float Random::next() {
    mState = mState * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat soonest in a generator that wraps at a power of two.
    return static_cast<float>(mState >> 8) / 16777216.0f;
}

} // namespace Scenes
