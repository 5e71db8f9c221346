#ifndef Y3D_BONEGROUPWEIGHT_H
#define Y3D_BONEGROUPWEIGHT_H

#include "cl_types.h"

namespace y3d {

// How strongly one vertex follows a bone group; 8 bytes in the file (the vertex
// index, then the weight).
struct BoneGroupWeight {
    ChunkLib::uint32 mVertex = 0;
    float mWeight = 0.0f;

    BoneGroupWeight() = default;
    BoneGroupWeight(ChunkLib::uint32 pVertex, float pWeight) : mVertex(pVertex), mWeight(pWeight) {}
    bool operator==(const BoneGroupWeight& o) const { return mVertex == o.mVertex && mWeight == o.mWeight; }
    bool operator!=(const BoneGroupWeight& o) const { return !(*this == o); }
};

} // namespace y3d

#endif
