/*
 * Formats the message into a fixed member array, where longer text is cut short.
 */
#include "pk_exception.h"

#include <cstdarg>
#include <cstdio>

namespace Pelkar {

Exception::Exception(const char* format, ...) noexcept {
    message[0] = '\0';
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
}

} // namespace Pelkar
