#ifndef Y3D_EXCEPTION_H
#define Y3D_EXCEPTION_H

#include <exception>

namespace y3d {

// The scene-file library's error. The message is formatted printf-style into a
// fixed buffer; a text that does not fit is cut, never written past the buffer.
class Exception : public std::exception {
public:
    explicit Exception(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~Exception() override;
    const char* what() const noexcept override;

private:
    char mMessage[2048];
};

} // namespace y3d

#endif
