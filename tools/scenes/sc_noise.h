#ifndef SC_NOISE_H
#define SC_NOISE_H

#include <cstdint>

namespace Scenes {

// Deterministic value noise, so that every build draws the same scenes.
class Noise {
public:
    explicit Noise(uint32_t seed) : mSeed(seed) {}

    // A lattice value in [0, 1).
    float lattice(int x, int y, int z = 0) const;
    // Smoothly interpolated in [0, 1); with period > 0 it repeats every period
    // lattice steps along x and y, so textures tile.
    float value(float x, float y, int period = 0) const;
    float value3(float x, float y, float z) const;
    // Sum of octaves, each twice as fine and half as strong, in [0, 1).
    float fractal(float x, float y, int octaves, int period = 0) const;
    float fractal3(float x, float y, float z, int octaves) const;

private:
    uint32_t mSeed;
};

// Linear congruential numbers for scattering objects, independent of rand().
class Random {
public:
    explicit Random(uint32_t seed) : mState(seed) {}
    float next(); // [0, 1)
    float range(float low, float high) { return low + (high - low) * next(); }

private:
    uint32_t mState;
};

} // namespace Scenes

#endif
