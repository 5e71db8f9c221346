#ifndef TN_GLINCLUDE_H
#define TN_GLINCLUDE_H

// One place to include OpenGL and GLU from, and the check that follows the
// GL calls whose failure must stop the demo.

#include <GL/gl.h>
#include <GL/glu.h>

#include "tn_exception.h"

// Takes one error code off OpenGL's error flag. A known error throws
// Tolvenhark::Exception naming the line, the file and the call text given
// (the call this check follows, which need not be the call that failed); an
// unknown code is dropped without a report. Needs a current context.
void GL_REPORT_ERROR(const char* file, int line, const char* text);

namespace Tolvenhark {

// The name of a GL error code as OpenGL spells it, or null for a code the
// check does not report (GL_NO_ERROR included).
const char* glErrorName(unsigned int code);

// Where the check reads the error flag from: glGetError unless replaced.
// Lets the error table be driven without a context; returns the previous one.
typedef GLenum (*GlGetErrorFunction)();
GlGetErrorFunction setGlGetErrorFunction(GlGetErrorFunction function);

} // namespace Tolvenhark

#endif
