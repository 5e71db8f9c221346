#ifndef PK_SUBMESH_H
#define PK_SUBMESH_H

#include "mb_aabbpointsf.h"

#include "tn_glinclude.h"

namespace y3d {
class Submesh;
}

namespace Pelkar {

struct BufferARB;

// One drawable part of a mesh: an interleaved vertex buffer and, when indexing
// pays, an index buffer, each held by one reference.
class Submesh {
public:
    Submesh();
    // Copies are made only while a mesh sizes its list, before any upload.
    Submesh(const Submesh& other);
    Submesh& operator=(const Submesh&) = delete;
    ~Submesh();

    // Draws the triangles. previous is the submesh drawn just before in the same
    // pass (null for the first): buffers it left bound are not bound again.
    void render(const Submesh* previous) const;

    // Bytes per index of an index type.
    static unsigned int indexSize(GLenum type);

    bool mInited;
    const y3d::Submesh* source;
    MathBase::AABBpointsf boundingBox;
    BufferARB* indexBuffer;
    unsigned int mNumIndices;
    unsigned int indexOffset;
    BufferARB* vertexBuffer;
    unsigned int mFirstVertex;
    unsigned int mNumVertices;
};

} // namespace Pelkar

#endif
