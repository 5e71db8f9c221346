#ifndef PK_EXCEPTION_H
#define PK_EXCEPTION_H

#include <exception>

namespace Pelkar {

// The 3D engine's error: conditions that pictures and scene data can reach.
class Exception : public std::exception {
public:
    static constexpr int kMessageSize = 10000;

    // printf-style; outside text must come in as an argument, never as the format.
    explicit Exception(const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
    ~Exception() noexcept override {}
    const char* what() const noexcept override { return message; }

    // Always NUL-terminated; a longer text is cut at the buffer's end.
    char message[kMessageSize];
};

} // namespace Pelkar

#endif
