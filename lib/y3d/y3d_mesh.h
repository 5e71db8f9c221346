#ifndef Y3D_MESH_H
#define Y3D_MESH_H

#include "mb_aabbpointsf.h"

#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

class Submesh;

// A named set of submeshes, one per material; owns them.
class Mesh {
public:
    Mesh();
    explicit Mesh(const std::string& name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Deletes the submeshes; empty name, flags 0, no box (the corners stay).
    void clear();
    // Reads the items of the mesh chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    // Takes ownership (also when appending fails); returns the submesh.
    Submesh* addSubmesh(Submesh* submesh);
    Submesh* addSubmesh(const std::string& material);
    void setBoundingBox(const MathBase::AABBpointsf& box);

    // Kept and written back (its low byte, when not 0); nothing reads it.
    int mFlags;
    bool mHasBoundingBox;
    MathBase::AABBpointsf mBoundingBox;
    std::string mName;
    std::vector<Submesh*> mSubmeshes;
};

} // namespace y3d

#endif
