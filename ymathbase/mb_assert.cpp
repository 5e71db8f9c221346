/*
 * Prints the failed contract and its location, then ends the process.
 */
#include "mb_assert.h"

#include <cstdio>
#include <cstdlib>

namespace MathBase {

void assertFailed(const char* expression, const char* file, int line, const char* function) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d, function %s\n", expression, file, line,
                 function);
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace MathBase
