#ifndef Y3D_ASSERT_H
#define Y3D_ASSERT_H

namespace y3d {

// Reports a broken programming contract (the expression, file and line) on
// standard error and stops the program.
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);

} // namespace y3d

// Active in every build type. It guards callers' mistakes only: conditions that
// file data can reach throw y3d::Exception instead.
#define Y3D_ASSERT_TEXT(condition, text)                                                                     \
    ((condition) ? static_cast<void>(0) : ::y3d::assertionFailed(text, __FILE__, __LINE__))

#define Y3D_ASSERT(condition) Y3D_ASSERT_TEXT(condition, #condition)

#endif
