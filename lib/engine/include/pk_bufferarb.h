#ifndef PK_BUFFERARB_H
#define PK_BUFFERARB_H

#include "tn_glinclude.h"

namespace Pelkar {

// One GL buffer object shared by the submeshes that draw from it. Created with
// one reference; the GL buffer goes with the last one.
struct BufferARB {
    BufferARB(GLuint id, GLenum format);
    BufferARB(const BufferARB&) = delete;
    BufferARB& operator=(const BufferARB&) = delete;

    // Drops one reference; at none left deletes the GL buffer and this record.
    void decRef();

    GLuint ID;
    // Interleaved-array format of a vertex buffer, or the index type of an index buffer.
    GLenum format;
    int refCount;
    // Counts the records made before this one, from 1: draw jobs are grouped by
    // it, so the order of a frame's jobs is the same on every run, as the load
    // order is, where addresses are not.
    const unsigned long long serial;

private:
    ~BufferARB();
};

} // namespace Pelkar

#endif
