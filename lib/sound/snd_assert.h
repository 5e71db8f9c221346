#ifndef SND_ASSERT_H
#define SND_ASSERT_H

namespace Sound {
[[noreturn]] void assertFailed(const char* expression, const char* file, int line);
}

// Always on, in every build type: programming errors inside the library.
#define SND_ASSERT(condition)                                                                                \
    ((condition) ? static_cast<void>(0) : ::Sound::assertFailed(#condition, __FILE__, __LINE__))

#endif
