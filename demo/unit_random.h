#ifndef UNIT_RANDOM_H
#define UNIT_RANDOM_H

#include <cstdlib>

// The effects' random numbers: the C library's rand() times 2^-31, in [0, 1).
// Nothing reseeds it in the middle of the demo, so the order in which effects
// draw these is what makes a seeded run repeat.
inline float unitRandom() {
    return static_cast<float>(std::rand() * 4.656613e-10);
}

#endif
