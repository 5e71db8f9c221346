#ifndef PK_ASSERT_H
#define PK_ASSERT_H

namespace Pelkar {
// Reports a broken programming contract on standard error and aborts; never returns.
[[noreturn]] void assertFailed(const char* expression, const char* file, int line);
} // namespace Pelkar

// Programming errors only, never scene or picture data: checked in every build type.
#define PK_ASSERT_TEXT(condition, text)                                                                      \
    ((condition) ? static_cast<void>(0) : ::Pelkar::assertFailed(text, __FILE__, __LINE__))
#define PK_ASSERT(condition) PK_ASSERT_TEXT(condition, #condition)

#endif
