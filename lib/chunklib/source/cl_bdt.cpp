/*
 * Finds a payload size from an identifier's low four bits: 0x1236 gives 12.
 */
#include "cl_bdt.h"

namespace ChunkLib {

uint32 BDT::getSize(uint16 pChunkID) const {
    static const uint32 kSizes[16] = {0, 1, 2, 4, 4, 8, 12, 16, 0, 0, 0, 0, 0, 0, 0, 0};
    return kSizes[pChunkID & 15];
}

} // namespace ChunkLib
