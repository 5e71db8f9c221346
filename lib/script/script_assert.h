#ifndef SCRIPT_ASSERT_H
#define SCRIPT_ASSERT_H

namespace Script {
// Reports a broken precondition on standard error and aborts; never returns.
[[noreturn]] void assertFailed(const char* expression, const char* file, int line);
} // namespace Script

// Programming errors only (never file data): checked in every build type.
#define SCRIPT_ASSERT(expression)                                                                            \
    ((expression) ? static_cast<void>(0) : ::Script::assertFailed(#expression, __FILE__, __LINE__))

#endif
