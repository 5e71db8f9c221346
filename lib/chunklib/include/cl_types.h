#ifndef CL_TYPES_H
#define CL_TYPES_H

#include <cstdint>

namespace ChunkLib {

// Fixed-width integers as the container's fields are sized.
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;

} // namespace ChunkLib

#endif
