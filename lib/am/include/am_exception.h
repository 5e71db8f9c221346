#ifndef AM_EXCEPTION_H
#define AM_EXCEPTION_H

#include <exception>

namespace AM {

// The asset manager's one error type. The message is formatted into a fixed buffer;
// a text longer than the buffer is cut, never overrun.
class Exception : public std::exception {
public:
    explicit Exception(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~Exception() override;
    const char* what() const noexcept override;

protected:
    char argMsg[2048];
};

} // namespace AM

#endif
