#ifndef SUPPORT_RANDOM_H
#define SUPPORT_RANDOM_H

// rand() as the effects see it, for tests that check the order and number of
// the calls an effect makes.

#include <functional>
#include <vector>

namespace EffectTest {

// The first `count` numbers randomUnitf() gives after srand(seed).
std::vector<float> unitRandoms(unsigned seed, int count);

// How many rand() calls `work` makes after srand(seed): where the sequence
// goes on after it, searched up to `limit` calls; -1 when not found.
int randCallsOf(unsigned seed, const std::function<void()>& work, int limit);

} // namespace EffectTest

#endif
