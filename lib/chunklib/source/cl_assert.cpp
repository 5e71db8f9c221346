/*
 * Prints the failed expression and its source position to standard error, then aborts without
 * running destructors.
 */
#include "cl_assert.h"

#include <cstdio>
#include <cstdlib>

namespace ChunkLib {

void assertionFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "[ChunkLib] assertion failed: %s (%s:%d)\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace ChunkLib
