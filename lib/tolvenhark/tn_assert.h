#ifndef TN_ASSERT_H
#define TN_ASSERT_H

namespace Tolvenhark {
// Reports a broken programming contract on standard error and aborts; never returns.
[[noreturn]] void assertFailed(const char* expression, const char* file, int line);
} // namespace Tolvenhark

// Programming errors only, never file data or user input: checked in every build type.
#define TN_ASSERT_TEXT(condition, text)                                                                     \
    ((condition) ? static_cast<void>(0) : ::Tolvenhark::assertFailed(text, __FILE__, __LINE__))
#define TN_ASSERT(condition) TN_ASSERT_TEXT(condition, #condition)

#endif
