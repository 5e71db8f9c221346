/*
 * Prints the failed condition with its place to stderr, then aborts without unwinding.
 */
#include "xml_assert.h"

#include <cstdio>
#include <cstdlib>

namespace Xml {

void assertionFailed(const char* expression, const char* file, int line) {
    fprintf(stderr, "Xml: assertion failed: %s (%s:%d)\n", expression, file, line);
    fflush(stderr);
    abort();
}

} // namespace Xml
