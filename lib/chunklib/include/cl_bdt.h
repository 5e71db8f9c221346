#ifndef CL_BDT_H
#define CL_BDT_H

#include "cl_types.h"

namespace ChunkLib {

// The basic data types: the low four bits of a chunk identifier name the size of
// its payload. A chunk whose type has a size is "typed"; under flag bit 0 it is
// stored without a length field.
class BDT {
public:
    // Payload size in bytes of the type that the identifier names; 0 for none.
    uint32 getSize(uint16 pChunkID) const;
    bool isBDT(uint16 pChunkID) const { return getSize(pChunkID) != 0; }
};

} // namespace ChunkLib

#endif
