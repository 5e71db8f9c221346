/*
 * Formats the error text once, in the constructor, into the object's own buffer.
 */
#include "tn_exception.h"

#include <cstdarg>
#include <cstdio>

namespace Tolvenhark {

Exception::Exception(const char* format, ...) {
    // With a null format the message stays this empty text.
    message[0] = '\0';
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
}

Exception::~Exception() {}

const char* Exception::what() const noexcept {
    return message;
}

} // namespace Tolvenhark
