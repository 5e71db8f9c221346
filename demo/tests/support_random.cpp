/*
 * Predicts and measures the use of rand() by replaying its sequence from a known seed. Both
 * functions reseed the global generator and leave it moved on, so a caller that needs a certain
 * state must seed again.
 */
#include "support_random.h"

#include "effectrandom.h"

#include <cstdlib>

namespace EffectTest {

std::vector<float> unitRandoms(unsigned seed, int count) {
    std::srand(seed);
    std::vector<float> numbers;
    numbers.reserve(count);
    for (int i = 0; i < count; ++i)
        numbers.push_back(randomUnitf());
    return numbers;
}

int randCallsOf(unsigned seed, const std::function<void()>& work, int limit) {
    std::srand(seed);
    work();
    // Two numbers, so that one value met twice in the sequence cannot mislead.
    const int first = std::rand();
    const int second = std::rand();
    // Replays the sequence and slides a window of two numbers along it. If the work made 3 calls,
    // first and second are numbers 3 and 4 counted from 0, and the window matches at calls = 3.
    std::srand(seed);
    int previous = std::rand();
    for (int calls = 0; calls <= limit; ++calls) {
        const int next = std::rand();
        if (previous == first && next == second)
            return calls;
        previous = next;
    }
    return -1;
}

} // namespace EffectTest
