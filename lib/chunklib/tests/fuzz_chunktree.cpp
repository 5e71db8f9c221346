// Walks any bytes as a chunk tree the way the loaders do, reading values of every
// size inside each chunk, under both flag settings.
#include "cl_readbuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Opens siblings until an open returns 0, then returns the count from this level and below. A
// failed open must not change the depth, or the caller's close would hit the wrong chunk.
size_t walk(ChunkLib::ReadBuffer& buffer, size_t size, size_t depth) {
    size_t opened = 0;
    for (;;) {
        const std::uint32_t before = buffer.getOffset();
        const std::uint16_t id = buffer.openChunk();
        if (id == 0) {
            check(buffer.getDepth() == depth, "depth after a failed open");
            return opened;
        }
        ++opened;
        check(buffer.getDepth() == depth + 1, "depth after an open");
        // Widening before the addition keeps the sum from wrapping at 32 bits where size_t is
        // wider.
        check(static_cast<size_t>(buffer.getOffset()) + buffer.getLength() <= size, "chunk past the buffer");
        // The identifier's low two bits pick the reading: 0x1000 gives 0 and recurses, 0x2011
        // gives 1 and is read byte by byte to its end.
        switch (id & 3) {
        case 0:
            opened += walk(buffer, size, depth + 1);
            break;
        case 1: {
            unsigned char c;
            while (buffer.read(c)) {
            }
            break;
        }
        case 2: {
            unsigned short s;
            buffer.read(s);
            break;
        }
        default: {
            float f;
            buffer.read(f);
            break;
        }
        }
        buffer.closeChunk();
        check(buffer.getDepth() == depth, "depth after a close");
        // Even a chunk without payload has used up its two identifier bytes.
        check(buffer.getOffset() > before, "read position went back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    for (unsigned flags = 0; flags < 2; ++flags) {
        ChunkLib::ReadBuffer buffer(data, static_cast<unsigned>(size), flags);
        const size_t opened = walk(buffer, size, 0);
        check(opened <= size / 2, "more chunks than bytes allow");
        // The walk has closed what it opened, so this close runs with nothing open.
        buffer.closeChunk();
    }
    return 0;
}
