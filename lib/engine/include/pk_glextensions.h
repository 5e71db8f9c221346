#ifndef PK_GLEXTENSIONS_H
#define PK_GLEXTENSIONS_H

#include "tn_glinclude.h"

// The GL check after a call, naming the engine source it stands in.
#define PK_GL_CHECK(source, text) GL_REPORT_ERROR(source, __LINE__, text)

namespace Pelkar {

// The buffer-object and range-drawing entry points, looked up through the
// platform at their first call. An entry point the platform cannot give
// throws Pelkar::Exception naming it, so a broken driver is an error, never a
// call through a null pointer.
namespace GLExt {

// Whether the space-separated list holds name followed by a space or the end.
// A null list holds nothing.
bool hasExtension(const char* list, const char* name);

// The address of a GL entry point; throws Pelkar::Exception naming it when the
// platform has none.
void* lookup(const char* name);

// Where lookup asks: the platform's glXGetProcAddressARB unless replaced, so
// that a platform without an entry point can be shown. Returns the previous one.
typedef void* (*LookupFunction)(const char* name);
LookupFunction setLookupFunction(LookupFunction function);

void genBuffers(GLsizei count, GLuint* names);
void bindBuffer(GLenum target, GLuint name);
void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void deleteBuffers(GLsizei count, const GLuint* names);
void drawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* offset);

} // namespace GLExt
} // namespace Pelkar

#endif
