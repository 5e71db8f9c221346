#ifndef YTD_UTILS_H
#define YTD_UTILS_H

#include "y3d_typedef.h"

#include <cstddef>

namespace y3d {
class Mesh;
class Submesh;
} // namespace y3d

namespace ytd {

// Static mesh tools over the scene-file submeshes: the bytes of interleaved
// vertex buffers and of index buffers for the GPU, bounding boxes from the
// indexed positions, merging of equal vertices and reordering for the GPU's
// post-transform vertex cache.
// Data that a scene file can hold (an index past the positions, streams of
// unequal length, a mask that cannot be laid out) throws y3d::Exception before
// anything is written or changed; a broken calling contract is an assertion.
class Utils {
public:
    typedef y3d::StructList<y3d::Index> IndexList;

    // Vertex-format bits: which streams a vertex carries.
    static constexpr unsigned int kPosition = 0x01;
    static constexpr unsigned int kNormal = 0x02;
    static constexpr unsigned int kUV0 = 0x04;
    static constexpr unsigned int kUV1 = 0x08;
    static constexpr unsigned int kColor0 = 0x10;
    static constexpr unsigned int kColor1 = 0x20;
    // The streams that compileVertexBuffer lays out (T2F, N3F, V3F).
    static constexpr unsigned int kInterleavable = kPosition | kNormal | kUV0;

    Utils() = delete;

    // The bits of the streams that hold at least one element; 0x40 and 0x80 are
    // never set.
    static unsigned int getFormat(const y3d::Submesh* submesh);
    // Bytes per vertex of every bit of the mask.
    static int getFormatSize(unsigned int mask);
    // getFormatSize(mask) times the vertex count: the remap's length when given,
    // else the number of positions.
    static size_t getVertexBufferSize(const y3d::Submesh* submesh, unsigned int mask, const IndexList* remap);
    // Number of indices times bitsPerIndex / 8, rounded down.
    static size_t getIndexBufferSize(const y3d::Submesh* submesh, int bitsPerIndex);

    // Writes u, v / normal / position per vertex, tightly packed, at dest +
    // byteOffset; with a remap one vertex per entry (source vertex remap[k]).
    // Throws for bits outside kInterleavable, a remap entry past the positions,
    // or a normal or texture list that is missing or shorter than the positions.
    static void compileVertexBuffer(unsigned char* dest, const y3d::Submesh* submesh, unsigned int mask,
                                    const IndexList* remap, int byteOffset);
    // Writes every index plus offset as a little-endian 8-, 16- or 32-bit value
    // (the low bits only) at dest + byteOffset. Throws for an index past the
    // positions.
    static void compileIndexBuffer(unsigned char* dest, const y3d::Submesh* submesh, int bitsPerIndex,
                                   int offset, int byteOffset);
    // The streams are what the file holds: nothing to change.
    static void setFormat(y3d::Submesh* submesh, unsigned int mask);

    // The box of the positions that the indices use. Throws "Tool::updateBoundingbox;
    // 0 indices!" without indices (even when a box is kept), and for missing
    // positions or an index past them. With force false a present box stays.
    static void updateBoundingBox(y3d::Submesh* submesh, bool force);
    // Every submesh's box and the mesh's box around them; a mesh without
    // submeshes throws the same text.
    static void updateBoundingBoxes(y3d::Mesh* mesh, bool force);
    // Merges vertices whose every stream is equal (positions closer than 1e-6,
    // the other streams within 1e-6) and drops the vertices that no index uses;
    // every per-vertex stream and bone-group weight follows the renumbering.
    static void mergeVertices(y3d::Submesh* submesh);
    // Reorders the triangles for a FIFO vertex cache of cacheSize entries and
    // renumbers the vertices in order of first use; vertices that no index uses
    // follow, in their old order. Every stream follows. Without indices nothing
    // changes.
    static void cacheOptimize(y3d::Submesh* submesh, int cacheSize);
    // mergeVertices, then cacheOptimize when cacheSize is above 0.
    static void optimizeSubmesh(y3d::Submesh* submesh, int cacheSize);
    static void optimizeMesh(y3d::Mesh* mesh, int cacheSize);
};

} // namespace ytd

#endif
