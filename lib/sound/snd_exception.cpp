/*
 * Formats the message into a buffer inside the object, so it needs no heap memory; longer text is
 * cut off.
 */
#include "snd_exception.h"

#include <cstdarg>
#include <cstdio>

namespace Sound {

Exception::Exception(int code, const char* format, ...) : mCode(code) {
    mMessage[0] = '\0';
    va_list args;
    va_start(args, format);
    std::vsnprintf(mMessage, sizeof(mMessage), format, args);
    va_end(args);
}

Exception::~Exception() {}

const char* Exception::what() const noexcept {
    return mMessage;
}

} // namespace Sound
