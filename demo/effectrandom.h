#ifndef EFFECTRANDOM_H
#define EFFECTRANDOM_H

#include <cstdlib>

// The effects' random numbers: the C library's rand() scaled into [0, 1). The
// generator is seeded once for the whole demo, so the order of the calls in
// every setup and frame is part of what each effect draws.
inline double randomUnit() {
    return std::rand() * 4.656613e-10;
}

// The same number rounded to float, for the effects that keep theirs in floats.
inline float randomUnitf() {
    return static_cast<float>(randomUnit());
}

#endif
