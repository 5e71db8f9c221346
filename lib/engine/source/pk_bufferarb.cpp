#include "pk_bufferarb.h"

#include "pk_assert.h"
#include "pk_debug.h"
#include "pk_glextensions.h"

#include <cstdio>
#include <exception>

namespace Pelkar {
namespace {
const char* const kSource = "pk_bufferarb";
// The demo's one thread makes every record.
unsigned long long gRecordsMade = 0;
} // namespace

BufferARB::BufferARB(GLuint id, GLenum pFormat)
    : ID(id), format(pFormat), refCount(1), serial(++gRecordsMade) {
    DEBUG_STRING("    BufferARB(%d)", static_cast<int>(ID));
}

BufferARB::~BufferARB() {
    DEBUG_STRING("    ~BufferARB(%d)", static_cast<int>(ID));
}

void BufferARB::decRef() {
    DEBUG_STRING("BufferARB::decRef");
    PK_ASSERT(refCount > 0);
    if (--refCount > 0)
        return;
    // Called from destructors: a failure is reported, never thrown out.
    try {
        GLExt::deleteBuffers(1, &ID);
        PK_GL_CHECK(kSource, "glDeleteBuffersARB(1, &ID)");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    delete this;
}

} // namespace Pelkar
