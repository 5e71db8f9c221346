#ifndef PK_DEBUG_H
#define PK_DEBUG_H

namespace Pelkar {

// The engine's progress log. It prints nothing: the texts stay in the code so
// that a developer can route them somewhere while hunting a scene problem.
void DEBUG_STRING(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Pelkar

#endif
