/*
 * Formats the printf-style message inside the exception object, so what() needs no allocation.
 */
#include "xml_exception.h"

#include <cstdarg>
#include <cstdio>

namespace Xml {

XmlException::XmlException(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // A negative result means formatting failed, leaving the buffer unreliable.
    if (written < 0)
        message[0] = '\0';
}

XmlException::~XmlException() = default;

const char* XmlException::what() const noexcept {
    return message;
}

} // namespace Xml
