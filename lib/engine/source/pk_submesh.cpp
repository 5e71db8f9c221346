/*
 * Draws one piece of a mesh from GL buffers and drops its references to them when it dies.
 * SubmeshManager::addSubmeshJob() fills in the buffers and counts and then sets mInited; render()
 * asserts that flag, and the destructor releases buffers only when it is set. render() takes the
 * submesh drawn before it, so that a run of draws from the same buffers binds them once.
 */
#include "pk_submesh.h"

#include "pk_assert.h"
#include "pk_bufferarb.h"
#include "pk_debug.h"
#include "pk_glextensions.h"

#include <cstdint>

namespace Pelkar {
namespace {

const char* const kSource = "pk_submesh";

GLuint nameOf(const BufferARB* buffer) {
    return buffer ? buffer->ID : 0;
}

} // namespace

Submesh::Submesh()
    : mInited(false), source(nullptr), boundingBox(), indexBuffer(nullptr), mNumIndices(0), indexOffset(0),
      vertexBuffer(nullptr), mFirstVertex(0), mNumVertices(0) {
    DEBUG_STRING("  Submesh");
}

// The copy carries the source and the counts but no buffers, so it needs an upload of its own
// before render().
Submesh::Submesh(const Submesh& other)
    : mInited(false), source(other.source), boundingBox(other.boundingBox), indexBuffer(nullptr),
      mNumIndices(other.mNumIndices), indexOffset(other.indexOffset), vertexBuffer(nullptr),
      mFirstVertex(other.mFirstVertex), mNumVertices(other.mNumVertices) {
    // A copy of an uploaded submesh would share its references without holding them.
    PK_ASSERT(!other.mInited);
}

Submesh::~Submesh() {
    DEBUG_STRING("  ~Submesh");
    if (!mInited)
        return;
    if (vertexBuffer)
        vertexBuffer->decRef();
    if (indexBuffer)
        indexBuffer->decRef();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}

unsigned int Submesh::indexSize(GLenum type) {
    switch (type) {
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_UNSIGNED_SHORT:
        return 2;
    default:
        return 4;
    }
}

void Submesh::render(const Submesh* previous) const {
    PK_ASSERT(mInited);
    PK_ASSERT_TEXT(vertexBuffer != nullptr, "vbo!=0");
    // previous has to be the submesh whose bindings are still in force, or null when no buffer is
    // bound; a stale one would skip a bind that is needed.
    if (previous != this) {
        const GLuint vbo = vertexBuffer->ID;
        if (vbo != (previous ? nameOf(previous->vertexBuffer) : 0)) {
            GLExt::bindBuffer(GL_ARRAY_BUFFER_ARB, vbo);
            PK_GL_CHECK(kSource, "glBindBufferARB(GL_ARRAY_BUFFER_ARB, vbo)");
            // Has to follow the bind: the null pointer means offset 0 inside the buffer bound at
            // this moment.
            glInterleavedArrays(vertexBuffer->format, 0, nullptr);
            PK_GL_CHECK(kSource, "glInterleavedArrays(format,0,(char*)NULL)");
        }
        const GLuint ibo = nameOf(indexBuffer);
        if (ibo != (previous ? nameOf(previous->indexBuffer) : 0)) {
            GLExt::bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, ibo);
            PK_GL_CHECK(kSource, "glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, ibo)");
        }
    }
    if (indexBuffer) {
        const GLenum format = indexBuffer->format;
        // indexOffset counts indices but GL wants bytes: 6 indices of GL_UNSIGNED_SHORT give an
        // offset of 12.
        const std::uintptr_t offset = static_cast<std::uintptr_t>(indexOffset) * indexSize(format);
        GLExt::drawRangeElements(GL_TRIANGLES, mFirstVertex, mFirstVertex + mNumVertices,
                                 static_cast<GLsizei>(mNumIndices), format,
                                 reinterpret_cast<const void*>(offset));
        PK_GL_CHECK(kSource, "glDrawRangeElements( GL_TRIANGLES, mFirstVertex, mFirstVertex+mNumVertices, "
                             "mNumIndices, format, BUFFER_OFFSET(offset));");
    } else {
        // Without an index buffer the vertices lie in drawing order, so the number of indices is
        // the number of vertices to draw.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(mFirstVertex), static_cast<GLsizei>(mNumIndices));
        PK_GL_CHECK(kSource, "glDrawArrays(GL_TRIANGLES, mFirstVertex, mNumIndices)");
    }
}

} // namespace Pelkar
