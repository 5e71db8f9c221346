#ifndef Y3D_INDEX_H
#define Y3D_INDEX_H

#include "cl_types.h"

namespace y3d {

// One vertex index of a triangle list; 4 bytes in the file.
struct Index {
    ChunkLib::uint32 mIndex = 0;

    Index() = default;
    Index(ChunkLib::uint32 pIndex) : mIndex(pIndex) {}
    bool operator==(const Index& o) const { return mIndex == o.mIndex; }
    bool operator!=(const Index& o) const { return mIndex != o.mIndex; }
};

} // namespace y3d

#endif
