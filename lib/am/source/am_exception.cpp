/*
 * Formats printf-style text into the exception's own fixed buffer, where what() finds it; longer
 * text is cut, and a formatting error leaves an empty string. A failed assertion prints to stderr
 * and aborts instead.
 */
#include "am_exception.h"
#include "am_assert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace AM {

Exception::Exception(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = vsnprintf(argMsg, sizeof(argMsg), format, args);
    va_end(args);
    if (written < 0)
        argMsg[0] = '\0';
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
    return argMsg;
}

void assertionFailed(const char* expression, const char* file, int line) {
    fprintf(stderr, "AM: assertion failed: %s (%s:%d)\n", expression, file, line);
    fflush(stderr);
    abort();
}

} // namespace AM
