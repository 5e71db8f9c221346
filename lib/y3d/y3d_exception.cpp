/*
 * Formats the error text once, in the constructor, so what() just returns the stored buffer; a
 * failed format yields an empty text.
 */
#include "y3d_exception.h"

#include <cstdarg>
#include <cstdio>

namespace y3d {

Exception::Exception(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    if (std::vsnprintf(mMessage, sizeof(mMessage), format, arguments) < 0) {
        mMessage[0] = '\0';
    }
    va_end(arguments);
}

Exception::~Exception() {}

const char* Exception::what() const noexcept {
    return mMessage;
}

} // namespace y3d
