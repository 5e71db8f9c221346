/*
 * Calls OpenGL buffer and range drawing functions through pointers that are looked up by name on
 * first use and then kept. Each wrapper hands its own slot to resolve, which asks lookup only
 * while that slot is null. Replacing the lookup function does not empty slots already filled, so a
 * replacement has to be set before the first call it is meant to affect.
 */
#include "pk_glextensions.h"

#include "pk_exception.h"

#include <GL/glx.h>

#include <cstring>

namespace Pelkar {
namespace GLExt {
namespace {

typedef void (*GenBuffers)(GLsizei, GLuint*);
typedef void (*BindBuffer)(GLenum, GLuint);
typedef void (*BufferData)(GLenum, GLsizeiptr, const void*, GLenum);
typedef void (*DeleteBuffers)(GLsizei, const GLuint*);
typedef void (*DrawRangeElements)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*);

// When lookup throws, the slot stays null and the next call tries again.
template <class Function> Function resolve(Function& slot, const char* name) {
    if (slot == nullptr)
        slot = reinterpret_cast<Function>(lookup(name));
    return slot;
}

void* platformLookup(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

LookupFunction gLookup = &platformLookup;
GenBuffers gGenBuffers = nullptr;
BindBuffer gBindBuffer = nullptr;
BufferData gBufferData = nullptr;
DeleteBuffers gDeleteBuffers = nullptr;
DrawRangeElements gDrawRangeElements = nullptr;

} // namespace

bool hasExtension(const char* list, const char* name) {
    if (list == nullptr || name == nullptr || name[0] == '\0')
        return false;
    const size_t length = std::strlen(name);
    for (const char* found = std::strstr(list, name); found != nullptr;
         found = std::strstr(found + 1, name)) {
        // The name must end where the match ends; otherwise a longer extension name that merely
        // begins with it would count.
        const char after = found[length];
        if (after == ' ' || after == '\0')
            return true;
    }
    return false;
}

void* lookup(const char* name) {
    void* address = gLookup(name);
    if (address == nullptr)
        throw Exception("The OpenGL function '%s' could not be found!", name);
    return address;
}

// Null brings back the platform lookup. The previous function is returned so that the caller can
// restore it.
LookupFunction setLookupFunction(LookupFunction function) {
    const LookupFunction previous = gLookup;
    gLookup = function != nullptr ? function : &platformLookup;
    return previous;
}

void genBuffers(GLsizei count, GLuint* names) {
    resolve(gGenBuffers, "glGenBuffersARB")(count, names);
}

void bindBuffer(GLenum target, GLuint name) {
    resolve(gBindBuffer, "glBindBufferARB")(target, name);
}

void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    resolve(gBufferData, "glBufferDataARB")(target, size, data, usage);
}

void deleteBuffers(GLsizei count, const GLuint* names) {
    resolve(gDeleteBuffers, "glDeleteBuffersARB")(count, names);
}

void drawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                       const void* offset) {
    resolve(gDrawRangeElements, "glDrawRangeElements")(mode, start, end, count, type, offset);
}

} // namespace GLExt
} // namespace Pelkar
