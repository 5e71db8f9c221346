#ifndef SND_EXCEPTION_H
#define SND_EXCEPTION_H

#include <exception>

namespace Sound {

// Raised inside the library (decoders, resampler) and turned into an error
// code at the FSOUND_* boundary; never leaves the library.
class Exception : public std::exception {
public:
    enum { MessageSize = 2048 };

    Exception(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
    ~Exception() override;

    const char* what() const noexcept override;
    int getCode() const { return mCode; }

private:
    int mCode;
    char mMessage[MessageSize];
};

} // namespace Sound

#endif
