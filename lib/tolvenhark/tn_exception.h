#ifndef TN_EXCEPTION_H
#define TN_EXCEPTION_H

#include <exception>

namespace Tolvenhark {

// The demo runner's error. The message is formatted printf-style into a
// fixed buffer; a text too long for it is cut, never overrun. Text from
// outside (file names, SDL's messages) goes in as an argument, never as the
// format.
class Exception : public std::exception {
public:
    enum { MessageSize = 2048 };

    explicit Exception(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~Exception() override;

    const char* what() const noexcept override;

    char message[MessageSize];
};

} // namespace Tolvenhark

#endif
