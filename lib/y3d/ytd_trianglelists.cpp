/*
 * Reorders triangle lists for a FIFO vertex cache through meshoptimizer and renumbers vertices by
 * first use. GenerateStrips checks its input, optimises the order and can compare the result with
 * the input as a set of triangles; RemapIndices then takes such groups and gives them compact
 * vertex numbers. Both build their result under a unique_ptr and hand it over only on success.
 * FirstUseNumbering serves both: it packs sparse indices before optimising and numbers the
 * vertices in the remap.
 */
#include "ytd_trianglelists.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ytd {

namespace {

// The smallest cache the optimiser takes: one triangle.
const unsigned int kSmallestCache = 3;

// Kept exactly as set; GenerateStrips raises a value below kSmallestCache when it uses it.
unsigned int gCacheSize = 16;
bool gListsOnly = true;

typedef std::array<unsigned int, 3> Triangle;

// The rotation that starts at the smallest index: equal for equal triangles of
// equal winding, whichever corner came first.
Triangle canonical(const unsigned int* t) {
    // (7, 2, 5) and (5, 7, 2) both become (2, 5, 7), while the mirrored (7, 5, 2) becomes (2, 7,
    // 5) and so stays different.
    int first = 0;
    for (int k = 1; k < 3; ++k) {
        if (t[k] < t[first])
            first = k;
    }
    return Triangle{t[first], t[(first + 1) % 3], t[(first + 2) % 3]};
}

// Sorting removes the order of the triangles from the comparison but keeps duplicates, so a
// repeated triangle must occur equally often on both sides.
std::vector<Triangle> sortedTriangles(const unsigned int* indices, unsigned int numIndices) {
    std::vector<Triangle> triangles;
    triangles.reserve(numIndices / 3);
    for (unsigned int i = 0; i + 2 < numIndices; i += 3)
        triangles.push_back(canonical(indices + i));
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

bool sameTriangles(const unsigned int* a, const unsigned int* b, unsigned int numIndices) {
    return sortedTriangles(a, numIndices) == sortedTriangles(b, numIndices);
}

// First-use numbering of a sequence. A dense table when the indices are about as
// many as the vertex numbers they use, else a hash map, so that a few large
// indices never ask for a huge table.
class FirstUseNumbering {
public:
    // For 6 indices the limit is 4 * 6 + 64 = 88: a largest index of 88 gets a table of 89 slots,
    // and 89 goes to the map. A table has at least one slot, so an empty mTable means map mode. In
    // table mode no later index may exceed largest.
    FirstUseNumbering(unsigned int largest, size_t count) {
        if (static_cast<size_t>(largest) <= 4 * count + 64)
            mTable.assign(static_cast<size_t>(largest) + 1, kUnset);
    }

    unsigned int operator()(unsigned int index) {
        if (!mTable.empty()) {
            unsigned int& slot = mTable[index];
            if (slot == kUnset)
                slot = mNext++;
            return slot;
        }
        // emplace stores mNext only for an index not seen before; otherwise it returns the entry
        // with the number given earlier.
        auto found = mMap.emplace(index, mNext);
        if (found.second)
            ++mNext;
        return found.first->second;
    }

    unsigned int count() const { return mNext; }

private:
    static constexpr unsigned int kUnset = ~0u;
    std::vector<unsigned int> mTable;
    std::unordered_map<unsigned int, unsigned int> mMap;
    unsigned int mNext = 0;
};

unsigned int largestOf(const unsigned int* indices, unsigned int numIndices) {
    unsigned int largest = 0;
    for (unsigned int i = 0; i < numIndices; ++i)
        largest = std::max(largest, indices[i]);
    return largest;
}

// The optimiser's tables grow with the largest vertex number; sparse numbers are
// packed first and mapped back afterwards.
void optimiseOrder(unsigned int* destination, const unsigned int* indices, unsigned int numIndices,
                   unsigned int cacheSize) {
    const unsigned int largest = largestOf(indices, numIndices);
    // The tables are then no longer than the index list itself, so packing would gain nothing.
    if (static_cast<size_t>(largest) < numIndices) {
        meshopt_optimizeVertexCacheFifo(destination, indices, numIndices, static_cast<size_t>(largest) + 1,
                                        cacheSize);
        return;
    }
    // original[n] is the index that was packed as n; a number equal to its size is one just handed
    // out. Indices 900, 5, 70, 5, 900, 8 pack to 0, 1, 2, 1, 0, 3 with original 900, 5, 70, 8.
    FirstUseNumbering numbering(largest, numIndices);
    std::vector<unsigned int> packed(numIndices);
    std::vector<unsigned int> original;
    for (unsigned int i = 0; i < numIndices; ++i) {
        packed[i] = numbering(indices[i]);
        if (packed[i] == original.size())
            original.push_back(indices[i]);
    }
    meshopt_optimizeVertexCacheFifo(destination, packed.data(), numIndices, original.size(), cacheSize);
    // destination still holds packed numbers here and is translated in place.
    for (unsigned int i = 0; i < numIndices; ++i)
        destination[i] = original[destination[i]];
}

} // namespace

void SetCacheSize(unsigned int cacheSize) {
    gCacheSize = cacheSize;
}

void SetListsOnly(bool listsOnly) {
    gListsOnly = listsOnly;
}

bool GenerateStrips(const unsigned int* indices, unsigned int numIndices, PrimitiveGroup** groups,
                    unsigned int* numGroups, bool validateEnabled) {
    if (!groups || !numGroups)
        return false;
    *groups = nullptr;
    *numGroups = 0;
    if (!gListsOnly || numIndices % 3 != 0 || (numIndices != 0 && !indices))
        return false;

    // An array even for one group, because the caller frees it with delete[]. Until release, a
    // false return or an exception frees the group and its indices.
    std::unique_ptr<PrimitiveGroup[]> result(new PrimitiveGroup[1]);
    result[0].type = kTriangleList;
    result[0].numIndices = numIndices;
    result[0].indices = new unsigned int[numIndices];
    // An empty list skips the optimiser and still yields one group, with no indices.
    if (numIndices != 0)
        optimiseOrder(result[0].indices, indices, numIndices, std::max(gCacheSize, kSmallestCache));
    if (validateEnabled && !sameTriangles(indices, result[0].indices, numIndices))
        return false;
    *groups = result.release();
    *numGroups = 1;
    return true;
}

bool RemapIndices(const PrimitiveGroup* groups, unsigned int numGroups, unsigned int numVertices,
                  PrimitiveGroup** remapped) {
    if (!remapped)
        return false;
    *remapped = nullptr;
    if (numGroups != 0 && !groups)
        return false;
    // This first pass checks every index and finds the maximum and total that size the numbering,
    // so nothing is allocated for input that is refused.
    size_t total = 0;
    unsigned int largest = 0;
    for (unsigned int g = 0; g < numGroups; ++g) {
        const PrimitiveGroup& group = groups[g];
        if (group.numIndices != 0 && !group.indices)
            return false;
        for (unsigned int i = 0; i < group.numIndices; ++i) {
            if (group.indices[i] >= numVertices)
                return false;
            largest = std::max(largest, group.indices[i]);
        }
        total += group.numIndices;
    }

    // Zero groups succeed with a non-null array of no elements, which the caller still has to
    // free.
    std::unique_ptr<PrimitiveGroup[]> result(new PrimitiveGroup[numGroups]);
    // One numbering spans all groups, so shared vertices stay shared: {4, 9, 2} and {9, 2, 7}
    // become {0, 1, 2} and {1, 2, 3}.
    FirstUseNumbering numbering(largest, total);
    for (unsigned int g = 0; g < numGroups; ++g) {
        const PrimitiveGroup& group = groups[g];
        result[g].type = group.type;
        result[g].numIndices = group.numIndices;
        result[g].indices = new unsigned int[group.numIndices];
        for (unsigned int i = 0; i < group.numIndices; ++i)
            result[g].indices[i] = numbering(group.indices[i]);
    }
    *remapped = result.release();
    return true;
}

} // namespace ytd
