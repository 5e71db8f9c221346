/*
 * Packs a submesh's separate streams into one interleaved vertex buffer and its index list into
 * indices of 1, 2 or 4 bytes. A caller picks a format mask, asks for the buffer sizes, allocates,
 * and then compiles with the same mask and remap, since size and layout both follow from them. A
 * remap names the source vertex for each output vertex, so its length replaces the position count.
 * Both compile functions check all the indices they will use before they write a byte.
 */
#include "ytd_utils.h"

#include "y3d_assert.h"
#include "y3d_exception.h"
#include "y3d_submesh.h"

#include <cstdint>
#include <cstring>

namespace ytd {

namespace {

// A missing list counts as length zero, so callers can compare sizes without a null test.
size_t sizeOf(const y3d::UVWList* list) {
    return list ? list->size() : 0;
}

bool hasElements(const y3d::UVWList* list) {
    return list && !list->empty();
}

bool hasElements(const y3d::Submesh::ColorList* list) {
    return list && !list->empty();
}

// Where each laid-out stream sits inside one vertex.
struct Layout {
    size_t stride = 0;
    size_t uv = 0;
    size_t normal = 0;
    size_t position = 0;
};

// Streams follow each other as texture coordinates, normal, position. With all three and 4-byte
// floats, the offsets are 0, 8 and 20 and the stride is 32. A stream not in the mask keeps offset
// 0, which is not used.
Layout layoutOf(unsigned int mask) {
    Layout layout;
    if (mask & Utils::kUV0) {
        layout.uv = layout.stride;
        layout.stride += 2 * sizeof(float);
    }
    if (mask & Utils::kNormal) {
        layout.normal = layout.stride;
        layout.stride += 3 * sizeof(float);
    }
    if (mask & Utils::kPosition) {
        layout.position = layout.stride;
        layout.stride += 3 * sizeof(float);
    }
    return layout;
}

// A stream that a vertex format reads must cover every position, so that any
// vertex number that passes the position test can be read from it.
void requireStream(const y3d::UVWList* list, size_t positions, const char* what) {
    // A longer list passes; its extra elements are never read, because source numbers stay below
    // the position count.
    if (sizeOf(list) < positions) {
        throw y3d::Exception("Utils::compileVertexBuffer; %zu %s for %zu positions!", sizeOf(list), what,
                             positions);
    }
}

void requireRemap(const Utils::IndexList* remap, size_t positions) {
    if (!remap) {
        return;
    }
    // Entries may repeat or leave out vertices, and the remap may be longer than the position
    // list; only the range of each entry matters.
    for (size_t k = 0; k < remap->size(); ++k) {
        if ((*remap)[k].mIndex >= positions) {
            throw y3d::Exception(
                "Utils::compileVertexBuffer; remap entry %zu names vertex %u of %zu positions!", k,
                (*remap)[k].mIndex, positions);
        }
    }
}

void writeStream(unsigned char* base, size_t stride, size_t count, const y3d::UVWList& stream,
                 const Utils::IndexList* remap, size_t floats) {
    for (size_t k = 0; k < count; ++k) {
        const size_t source = remap ? (*remap)[k].mIndex : k;
        // Copies just the leading floats of an element, two for texture coordinates and three for
        // the others. memcpy is needed because a byte offset can leave the target unaligned for
        // float.
        std::memcpy(base + k * stride, &stream[source], floats * sizeof(float));
    }
}

} // namespace

// Reports which streams have data, looking at no more than the first two colour and texture
// coordinate sets. This is not the same as what can be compiled: compileVertexBuffer takes only
// bits within kInterleavable.
unsigned int Utils::getFormat(const y3d::Submesh* submesh) {
    Y3D_ASSERT(submesh);
    unsigned int mask = 0;
    if (hasElements(submesh->mPositions))
        mask |= kPosition;
    if (hasElements(submesh->mNormals))
        mask |= kNormal;
    if (submesh->mColors.size() >= 1 && hasElements(submesh->mColors[0]))
        mask |= kColor0;
    if (submesh->mColors.size() >= 2 && hasElements(submesh->mColors[1]))
        mask |= kColor1;
    if (submesh->mUVWs.size() >= 1 && hasElements(submesh->mUVWs[0]))
        mask |= kUV0;
    if (submesh->mUVWs.size() >= 2 && hasElements(submesh->mUVWs[1]))
        mask |= kUV1;
    return mask;
}

int Utils::getFormatSize(unsigned int mask) {
    // Entry n is the size in bytes of the stream at bit n, so mask 0x5 gives 12 + 8 = 20. Bits
    // from 8 up add nothing.
    static const int kBytes[8] = {12, 12, 8, 8, 16, 16, 12, 12};
    int size = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (mask & (1u << bit))
            size += kBytes[bit];
    }
    return size;
}

size_t Utils::getVertexBufferSize(const y3d::Submesh* submesh, unsigned int mask, const IndexList* remap) {
    Y3D_ASSERT(submesh);
    // Must count vertices as compileVertexBuffer does. The byteOffset passed there is not
    // included, so the caller has to add room for it.
    const size_t count = remap ? remap->size() : sizeOf(submesh->mPositions);
    return static_cast<size_t>(getFormatSize(mask)) * count;
}

size_t Utils::getIndexBufferSize(const y3d::Submesh* submesh, int bitsPerIndex) {
    Y3D_ASSERT(submesh);
    Y3D_ASSERT(bitsPerIndex >= 0);
    const size_t count = submesh->mIndices ? submesh->mIndices->size() : 0;
    // Multiplying before dividing keeps the count exact for whole-byte widths: 36 indices of 16
    // bits take 72 bytes.
    return count * static_cast<size_t>(bitsPerIndex) / 8;
}

void Utils::compileVertexBuffer(unsigned char* dest, const y3d::Submesh* submesh, unsigned int mask,
                                const IndexList* remap, int byteOffset) {
    Y3D_ASSERT(submesh);
    Y3D_ASSERT(byteOffset >= 0);
    // The size tools count these bits, so writing less would leave the buffer
    // out of step with its size.
    if (mask & ~kInterleavable) {
        throw y3d::Exception("Utils::compileVertexBuffer; vertex format 0x%X cannot be laid out!", mask);
    }
    const size_t positions = sizeOf(submesh->mPositions);
    const size_t count = remap ? remap->size() : positions;
    // With no vertices to write, the stream checks and the test of dest are skipped, so an empty
    // submesh may come with a null dest.
    if (count == 0) {
        return;
    }
    requireRemap(remap, positions);
    if (mask & kNormal)
        requireStream(submesh->mNormals, positions, "normals");
    if (mask & kUV0)
        requireStream(submesh->mUVWs.empty() ? nullptr : submesh->mUVWs[0], positions, "texture coordinates");
    const Layout layout = layoutOf(mask);
    if (layout.stride == 0) {
        return;
    }
    Y3D_ASSERT(dest);
    unsigned char* base = dest + byteOffset;
    if (mask & kUV0)
        writeStream(base + layout.uv, layout.stride, count, *submesh->mUVWs[0], remap, 2);
    if (mask & kNormal)
        writeStream(base + layout.normal, layout.stride, count, *submesh->mNormals, remap, 3);
    if (mask & kPosition)
        writeStream(base + layout.position, layout.stride, count, *submesh->mPositions, remap, 3);
}

void Utils::compileIndexBuffer(unsigned char* dest, const y3d::Submesh* submesh, int bitsPerIndex, int offset,
                               int byteOffset) {
    Y3D_ASSERT_TEXT(bitsPerIndex == 8 || bitsPerIndex == 16 || bitsPerIndex == 32,
                    "bitsPerIndex==8 || bitsPerIndex==16 || bitsPerIndex==32");
    Y3D_ASSERT_TEXT(offset >= 0, "offset>=0");
    Y3D_ASSERT(dest);
    Y3D_ASSERT(submesh);
    Y3D_ASSERT_TEXT(byteOffset >= 0, "byteOffset>=0");
    const IndexList* indices = submesh->mIndices;
    if (!indices) {
        return;
    }
    const size_t positions = sizeOf(submesh->mPositions);
    // The whole list is checked before the first byte goes out, so a throw leaves dest as it was.
    // The test applies to the index before offset is added.
    for (size_t i = 0; i < indices->size(); ++i) {
        if ((*indices)[i].mIndex >= positions) {
            throw y3d::Exception("Utils::compileIndexBuffer; index %zu names vertex %u of %zu positions!", i,
                                 (*indices)[i].mIndex, positions);
        }
    }
    const size_t bytes = static_cast<size_t>(bitsPerIndex) / 8;
    unsigned char* out = dest + byteOffset;
    for (size_t i = 0; i < indices->size(); ++i) {
        // A value wider than the chosen width keeps its low bits: the caller
        // picks the width from the vertex count.
        const uint32_t value = (*indices)[i].mIndex + static_cast<uint32_t>(offset);
        for (size_t b = 0; b < bytes; ++b) {
            // Shifting puts the low byte first whatever the byte order of the machine. Index 300
            // with offset 1000 is 1300, or 0x0514, and at 16 bits is stored as 0x14, 0x05.
            out[i * bytes + b] = static_cast<unsigned char>(value >> (8 * b));
        }
    }
}

void Utils::setFormat(y3d::Submesh*, unsigned int) {}

} // namespace ytd
