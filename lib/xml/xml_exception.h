#ifndef XML_EXCEPTION_H
#define XML_EXCEPTION_H

#include <exception>

namespace Xml {

// The library's one error type, thrown by value. The message is formatted into a
// fixed buffer; a text longer than the buffer is cut, never overrun.
class XmlException : public std::exception {
public:
    explicit XmlException(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~XmlException() override;
    const char* what() const noexcept override;

    char message[2048];
};

} // namespace Xml

#endif
