#ifndef MB_ASSERT_H
#define MB_ASSERT_H

namespace MathBase {

// Reports a broken programming contract on standard error and aborts. Never
// returns, in every build type: the value types are used in hot loops where a
// silently wrong matrix would be far harder to find than a stop.
[[noreturn]] void assertFailed(const char* expression, const char* file, int line, const char* function);

} // namespace MathBase

// Always on, independent of NDEBUG. The text names the contract; it is given
// separately from the test so that a test can be tightened without changing
// the text the program has always printed.
#define MB_ASSERT_TEXT(condition, text)                                                                      \
    ((condition) ? static_cast<void>(0)                                                                      \
                 : ::MathBase::assertFailed(text, __FILE__, __LINE__, __PRETTY_FUNCTION__))

#define MB_ASSERT(condition) MB_ASSERT_TEXT(condition, #condition)

#endif
