/*
 * Prints the failed condition and its place to stderr, then aborts the process.
 */
#include "snd_assert.h"

#include <cstdio>
#include <cstdlib>

namespace Sound {

void assertFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace Sound
