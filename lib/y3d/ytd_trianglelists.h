#ifndef YTD_TRIANGLELISTS_H
#define YTD_TRIANGLELISTS_H

// The triangle-order layer that the vertex-cache optimisation calls: it reorders
// a triangle list for a FIFO vertex cache and renumbers its vertices in order of
// first use. It makes triangle lists only, never strips; every triangle is kept,
// degenerate ones too, each with its own winding.
// The order comes from meshoptimizer's FIFO-cache optimiser. That library stops
// the program on input it does not take, so every call here checks its input
// first and answers false (with null results) instead.
// The cache size and the lists-only switch are settings of the whole program,
// as the callers expect: set them before each use; there is no locking.

namespace ytd {

enum PrimitiveType { kTriangleList };

// One run of primitives; owns its indices. Arrays of groups are made with new[]
// and freed by the caller with delete[].
struct PrimitiveGroup {
    PrimitiveType type = kTriangleList;
    unsigned int numIndices = 0;
    unsigned int* indices = nullptr;

    PrimitiveGroup() = default;
    ~PrimitiveGroup() { delete[] indices; }
    PrimitiveGroup(const PrimitiveGroup&) = delete;
    PrimitiveGroup& operator=(const PrimitiveGroup&) = delete;
};

// Entries of the vertex cache to optimise for (16 until set). A cache that
// cannot hold one triangle is optimised as one of three entries.
void SetCacheSize(unsigned int cacheSize);
// Only true is served (the setting starts true): with false, GenerateStrips
// refuses, since this layer makes no strips.
void SetListsOnly(bool listsOnly);

// Reorders the triangles of indices (numIndices, a multiple of 3) into one new
// group of every input triangle. With validateEnabled the result is checked to
// hold the same triangles with the same winding. False, with *groups null and
// *numGroups 0, for input it does not take.
bool GenerateStrips(const unsigned int* indices, unsigned int numIndices, PrimitiveGroup** groups,
                    unsigned int* numGroups, bool validateEnabled = false);

// A new array parallel to groups whose index sequences are the same, with the
// vertices renumbered 0, 1, 2 ... in order of first use across all groups.
// False, with *remapped null, when an index is not below numVertices.
bool RemapIndices(const PrimitiveGroup* groups, unsigned int numGroups, unsigned int numVertices,
                  PrimitiveGroup** remapped);

} // namespace ytd

#endif
