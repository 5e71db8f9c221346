#ifndef CL_ASSERT_H
#define CL_ASSERT_H

namespace ChunkLib {

// Reports a broken programming contract on standard error and stops the program.
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);

} // namespace ChunkLib

// Active in every build type: it guards callers' mistakes, never file data.
#define CL_ASSERT(expression)                                                                                \
    ((expression) ? static_cast<void>(0) : ::ChunkLib::assertionFailed(#expression, __FILE__, __LINE__))

#endif
