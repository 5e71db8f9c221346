/*
 * Prints the failed expression with its place to standard error, then aborts the process.
 */
#include "script_assert.h"

#include <cstdio>
#include <cstdlib>

namespace Script {

void assertFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "[Script] Assertion failed: %s (%s:%d)\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace Script
