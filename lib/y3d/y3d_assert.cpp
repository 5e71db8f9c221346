/*
 * Prints the failed assertion and flushes standard error before abort(), which need not flush
 * streams.
 */
#include "y3d_assert.h"

#include <cstdio>
#include <cstdlib>

namespace y3d {

void assertionFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace y3d
