#ifndef Y3D_BONEGROUP_H
#define Y3D_BONEGROUP_H

#include "y3d_typedef.h"

#include <string>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

// A named list of vertex weights of one submesh.
class BoneGroup {
public:
    BoneGroup();
    explicit BoneGroup(const std::string& name);
    ~BoneGroup();
    BoneGroup(const BoneGroup&) = delete;
    BoneGroup& operator=(const BoneGroup&) = delete;

    // Empties the weights; the name stays.
    void clear();
    // Reads the items of the bone-group chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    void addWeight(unsigned int vertex, float weight);

    std::string mName;
    StructList<BoneGroupWeight> mWeights;
};

} // namespace y3d

#endif
