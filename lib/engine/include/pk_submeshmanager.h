#ifndef PK_SUBMESHMANAGER_H
#define PK_SUBMESHMANAGER_H

#include "tn_glinclude.h"

#include <string>

namespace y3d {
class Submesh;
}

namespace Pelkar {

class Material;
class Mesh;
class Submesh;

// Uploads submeshes into GL buffer objects, once each.
class SubmeshManager {
public:
    SubmeshManager();
    SubmeshManager(const SubmeshManager&) = delete;
    SubmeshManager& operator=(const SubmeshManager&) = delete;
    ~SubmeshManager();

    // Uploads submesh unless it is uploaded already. A submesh whose indices or
    // streams do not fit its positions, or whose streams make no accepted vertex
    // format, throws Pelkar::Exception naming the mesh.
    void addSubmeshJob(Submesh* submesh, Mesh* mesh, Material* material);
    // Every upload of a load is done.
    void flush();
    // Unbinds both buffer targets and disables the client arrays a submesh uses.
    void clear();

    // An index buffer pays only when it saves at least 7 % of the vertices.
    static bool shouldIndex(unsigned int vertices, unsigned int indices);
    // The narrowest of 8, 16 and 32 bits that numbers every vertex.
    static int indexBits(unsigned int vertices);
    // GL index type of a width.
    static GLenum indexType(int bits);
    // GL interleaved format of a vertex-format mask; 0 for a mask not drawn.
    static GLenum interleavedFormat(unsigned int mask);
    // Why the submesh cannot be uploaded, or empty when it can: indices past
    // the positions, or a normal or texture channel not as long as them.
    static std::string checkStreams(const y3d::Submesh& source);
};

} // namespace Pelkar

#endif
