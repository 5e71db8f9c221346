#ifndef AM_ASSERT_H
#define AM_ASSERT_H

// Programming errors of the asset manager's callers (an archive index out of range,
// a negative picture size). Always on: a broken invariant here would otherwise turn
// into a freed buffer read much later.
#define AM_ASSERT(expression)                                                                                \
    ((expression) ? (void)0 : ::AM::assertionFailed(#expression, __FILE__, __LINE__))

namespace AM {
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
}

#endif
