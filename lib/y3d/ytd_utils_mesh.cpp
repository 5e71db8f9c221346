// The tools that prepare meshes for drawing: boxes, merged vertices and the
// vertex-cache order. Each checks the submesh's file data first and changes
// nothing when it throws.
#include "ytd_utils.h"

#include "ytd_trianglelists.h"

#include "y3d_assert.h"
#include "y3d_bonegroup.h"
#include "y3d_exception.h"
#include "y3d_mesh.h"
#include "y3d_submesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace ytd {

namespace {

using MathBase::Vector3f;
using y3d::BoneGroupWeight;
using y3d::Color4f;
using y3d::uint32;

// The single-precision value of 1e-6: positions must differ by less, the other
// streams by at most this much, for two vertices to be one.
const float kEpsilon = 1e-6f;
// The largest uint32 marks a vertex that has no new number. It could only be mistaken for a real
// number in a submesh of 2^32 vertices.
const uint32 kNone = ~0u;

// An absent list counts as empty, so loops over the optional index list need no null test of their
// own.
template <class List> size_t sizeOf(const List* list) {
    return list ? list->size() : 0;
}

// A stream that holds nothing carries no data to keep in step: it is left as it
// is, like an absent one.
template <class List> bool carries(const List* list) {
    return list && !list->empty();
}

// Throws when a stream that holds data has another length than the positions. With 4 positions, 3
// normals throw, while an absent or empty list passes.
template <class List>
void checkLength(const List* list, size_t positions, const char* tool, const char* what, size_t channel) {
    if (carries(list) && list->size() != positions) {
        throw y3d::Exception("Tool::%s; %zu %s in channel %zu for %zu positions!", tool, list->size(), what,
                             channel, positions);
    }
}

// Valid indices run from 0 to positions - 1: with 4 positions, 3 passes and 4 throws. A submesh
// without indices passes.
void checkIndices(const y3d::Submesh& submesh, size_t positions, const char* tool) {
    const Utils::IndexList* indices = submesh.mIndices;
    for (size_t i = 0; i < sizeOf(indices); ++i) {
        if ((*indices)[i].mIndex >= positions) {
            throw y3d::Exception("Tool::%s; index %zu names vertex %u of %zu positions!", tool, i,
                                 (*indices)[i].mIndex, positions);
        }
    }
}

// Every per-vertex stream must be as long as the positions, and every index and
// bone-group weight must name one of them, before vertices are renumbered.
void checkStreams(const y3d::Submesh& submesh, const char* tool) {
    if (!submesh.mPositions)
        throw y3d::Exception("Tool::%s; no positions!", tool);
    // The position count is the measure for everything below. With an empty position list, any
    // other filled stream, index or weight therefore throws.
    const size_t positions = submesh.mPositions->size();
    checkLength(submesh.mNormals, positions, tool, "normals", 0);
    for (size_t c = 0; c < submesh.mUVWs.size(); ++c)
        checkLength(submesh.mUVWs[c], positions, tool, "texture coordinates", c);
    for (size_t c = 0; c < submesh.mColors.size(); ++c)
        checkLength(submesh.mColors[c], positions, tool, "colours", c);
    checkIndices(submesh, positions, tool);
    // A null group is allowed and skipped, here and wherever the groups are walked later. The
    // weights' vertex numbers must be checked because VertexWeights and rebuildStreams use them as
    // array subscripts without a further test.
    for (const y3d::BoneGroup* group : submesh.mBoneGroups) {
        if (!group)
            continue;
        for (const BoneGroupWeight& weight : group->mWeights) {
            if (weight.mVertex >= positions) {
                throw y3d::Exception("Tool::%s; bone group '%s' weights vertex %u of %zu positions!", tool,
                                     group->mName.c_str(), weight.mVertex, positions);
            }
        }
    }
}

// Inclusive: a difference of exactly kEpsilon still counts as equal. NaN fails the comparison,
// even against itself, and so do two equal infinities, because their difference is NaN.
bool within(float a, float b) {
    return std::fabs(a - b) <= kEpsilon;
}

// Each component is compared on its own, not the length of the difference, so the tolerance is a
// small cube and not a sphere.
bool within(const Vector3f& a, const Vector3f& b) {
    return within(a.x, b.x) && within(a.y, b.y) && within(a.z, b.z);
}

bool within(const Color4f& a, const Color4f& b) {
    return within(a.r, b.r) && within(a.g, b.g) && within(a.b, b.b) && within(a.a, b.a);
}

// The strict form for positions: a difference of exactly kEpsilon keeps two vertices apart here,
// while within() would accept it.
bool closer(const Vector3f& a, const Vector3f& b) {
    return std::fabs(a.x - b.x) < kEpsilon && std::fabs(a.y - b.y) < kEpsilon &&
           std::fabs(a.z - b.z) < kEpsilon;
}

// One bone group's weights of each vertex, in entry order.
class VertexWeights {
public:
    // Groups the weights by vertex with a counting sort. For 3 vertices and entries on vertices 2,
    // 0, 2 the counts give mStart = {0, 1, 0, 2}, and the running sum turns that into {0, 1, 1,
    // 3}: vertex 0 owns slot 0, vertex 1 none, vertex 2 slots 1 and 2. Every mVertex must be below
    // the vertex count.
    VertexWeights(const y3d::BoneGroup& group, size_t vertices) : mStart(vertices + 1, 0) {
        for (const BoneGroupWeight& weight : group.mWeights)
            ++mStart[weight.mVertex + 1];
        for (size_t v = 0; v < vertices; ++v)
            mStart[v + 1] += mStart[v];
        mWeights.resize(group.mWeights.size());
        // The write positions advance in a copy, since same() still needs the untouched starts.
        // Filling in entry order keeps the order of a vertex's weights.
        std::vector<size_t> cursor(mStart.begin(), mStart.end() - 1);
        for (const BoneGroupWeight& weight : group.mWeights)
            mWeights[cursor[weight.mVertex]++] = weight.mWeight;
    }

    // Compares entry by entry, so the order matters: weights 0.3, 0.7 are not the same as 0.7,
    // 0.3. Two vertices without weights are equal.
    bool same(uint32 a, uint32 b) const {
        const size_t count = mStart[a + 1] - mStart[a];
        if (count != mStart[b + 1] - mStart[b])
            return false;
        for (size_t k = 0; k < count; ++k) {
            if (!within(mWeights[mStart[a] + k], mWeights[mStart[b] + k]))
                return false;
        }
        return true;
    }

private:
    // The weights of vertex v are mWeights[mStart[v]] up to, but not including, mWeights[mStart[v
    // + 1]]. The one extra element gives the last vertex its end.
    std::vector<size_t> mStart;
    std::vector<float> mWeights;
};

// Tells whether two vertices of a checked submesh are equal in every stream.
class VertexComparer {
public:
    // Sorts each group's weights once up front, so that same() need not search the group for every
    // pair. Null and empty groups can't tell vertices apart and are left out.
    explicit VertexComparer(const y3d::Submesh& submesh) : mSubmesh(submesh) {
        for (const y3d::BoneGroup* group : submesh.mBoneGroups) {
            if (group && !group->mWeights.empty())
                mWeights.emplace_back(*group, submesh.mPositions->size());
        }
    }

    // Stops at the first stream that differs. The streams are read without a length test, which is
    // why checkStreams must have passed before.
    bool same(uint32 a, uint32 b) const {
        if (!closer((*mSubmesh.mPositions)[a], (*mSubmesh.mPositions)[b]))
            return false;
        if (carries(mSubmesh.mNormals) && !within((*mSubmesh.mNormals)[a], (*mSubmesh.mNormals)[b]))
            return false;
        for (const y3d::UVWList* channel : mSubmesh.mUVWs) {
            if (carries(channel) && !within((*channel)[a], (*channel)[b]))
                return false;
        }
        for (const y3d::Submesh::ColorList* channel : mSubmesh.mColors) {
            if (carries(channel) && !within((*channel)[a], (*channel)[b]))
                return false;
        }
        for (const VertexWeights& weights : mWeights) {
            if (!weights.same(a, b))
                return false;
        }
        return true;
    }

private:
    // A reference, not a copy: the submesh must outlive the comparer, and its streams must not be
    // renumbered while comparisons are still to come.
    const y3d::Submesh& mSubmesh;
    std::vector<VertexWeights> mWeights;
};

// Builds a new list of source.size() elements, so the result may be shorter than the old one. The
// old list is not touched.
template <class List> std::unique_ptr<List> gather(const List& old, const std::vector<uint32>& source) {
    std::unique_ptr<List> list(new List(source.size()));
    for (size_t k = 0; k < source.size(); ++k)
        (*list)[k] = old[source[k]];
    return list;
}

// Lays every stream of a checked submesh out anew: new vertex k is old vertex
// source[k]. A bone-group weight moves with its vertex and is dropped when its
// vertex is not among the sources. Everything is built before anything is
// installed, so a failed allocation leaves the submesh as it was.
void rebuildStreams(y3d::Submesh& submesh, const std::vector<uint32>& source) {
    const size_t positions = submesh.mPositions->size();
    // The inverse of source: for 5 positions and source {4, 2}, movedTo[4] is 0, movedTo[2] is 1
    // and the other three stay kNone.
    std::vector<uint32> movedTo(positions, kNone);
    for (size_t k = 0; k < source.size(); ++k)
        movedTo[source[k]] = static_cast<uint32>(k);

    std::unique_ptr<y3d::UVWList> newPositions = gather(*submesh.mPositions, source);
    std::unique_ptr<y3d::UVWList> newNormals;
    if (carries(submesh.mNormals))
        newNormals = gather(*submesh.mNormals, source);
    // One slot per channel, so that numbers stay in step with the submesh. A slot left null means
    // that the channel carries nothing and is not replaced.
    std::vector<std::unique_ptr<y3d::UVWList>> newUVWs(submesh.mUVWs.size());
    for (size_t c = 0; c < submesh.mUVWs.size(); ++c) {
        if (carries(submesh.mUVWs[c]))
            newUVWs[c] = gather(*submesh.mUVWs[c], source);
    }
    std::vector<std::unique_ptr<y3d::Submesh::ColorList>> newColors(submesh.mColors.size());
    for (size_t c = 0; c < submesh.mColors.size(); ++c) {
        if (carries(submesh.mColors[c]))
            newColors[c] = gather(*submesh.mColors[c], source);
    }
    std::vector<std::vector<BoneGroupWeight>> newWeights(submesh.mBoneGroups.size());
    for (size_t g = 0; g < submesh.mBoneGroups.size(); ++g) {
        if (!submesh.mBoneGroups[g])
            continue;
        for (const BoneGroupWeight& weight : submesh.mBoneGroups[g]->mWeights) {
            // When mergeVertices drops a duplicate, its weights can go too: the kept vertex has
            // the same ones within the tolerance, and keeping both would weight it twice.
            if (movedTo[weight.mVertex] != kNone)
                newWeights[g].push_back(BoneGroupWeight(movedTo[weight.mVertex], weight.mWeight));
        }
    }

    // From here on the finished lists are only handed over; release() gives up each list as its
    // setter receives it.
    submesh.setPositions(newPositions.release());
    if (newNormals)
        submesh.setNormals(newNormals.release());
    for (size_t c = 0; c < newUVWs.size(); ++c) {
        if (newUVWs[c])
            submesh.setUVW(static_cast<int>(c), newUVWs[c].release());
    }
    for (size_t c = 0; c < newColors.size(); ++c) {
        if (newColors[c])
            submesh.setColors(static_cast<int>(c), newColors[c].release());
    }
    for (size_t g = 0; g < newWeights.size(); ++g) {
        // The swap exchanges the storage without copying, and the old weights are freed along with
        // newWeights.
        if (submesh.mBoneGroups[g])
            submesh.mBoneGroups[g]->mWeights.mList.swap(newWeights[g]);
    }
}

} // namespace

void Utils::updateBoundingBox(y3d::Submesh* submesh, bool force) {
    Y3D_ASSERT(submesh);
    if (!submesh->mIndices || submesh->mIndices->empty())
        throw y3d::Exception("Tool::updateBoundingbox; 0 indices!");
    if (!submesh->mPositions)
        throw y3d::Exception("Tool::updateBoundingbox; no positions!");
    // This test comes before checkIndices, so a box that is kept costs no pass over the indices.
    if (!force && submesh->mHasBoundingBox)
        return;
    const y3d::UVWList& positions = *submesh->mPositions;
    checkIndices(*submesh, positions.size(), "updateBoundingbox");
    const IndexList& indices = *submesh->mIndices;
    // The box starts as the first used point and grows from there. Starting from a fixed point
    // such as the origin would pull that point into the result. Used points (1, 2, 3) and (-1, 5,
    // 3) give the corners (-1, 2, 3) and (1, 5, 3).
    MathBase::AABBpointsf box(positions[indices[0].mIndex], positions[indices[0].mIndex]);
    for (size_t i = 1; i < indices.size(); ++i)
        box.includePoint(positions[indices[i].mIndex]);
    submesh->setBoundingBox(box);
}

void Utils::updateBoundingBoxes(y3d::Mesh* mesh, bool force) {
    Y3D_ASSERT(mesh);
    if (mesh->mSubmeshes.empty())
        throw y3d::Exception("Tool::updateBoundingbox; 0 indices!");
    // A mesh box that is kept ends the work here: the submeshes are not visited, and their boxes
    // stay as they are.
    if (!force && mesh->mHasBoundingBox)
        return;
    MathBase::AABBpointsf box;
    for (size_t s = 0; s < mesh->mSubmeshes.size(); ++s) {
        y3d::Submesh* submesh = mesh->mSubmeshes[s];
        Y3D_ASSERT(submesh);
        updateBoundingBox(submesh, force);
        // The first submesh's box is copied whole, so the initial content of box never enters the
        // result. For the others the two extreme corners are enough, because the boxes are aligned
        // to the axes.
        if (s == 0) {
            box = submesh->mBoundingBox;
        } else {
            box.includePoint(submesh->mBoundingBox.min);
            box.includePoint(submesh->mBoundingBox.max);
        }
    }
    mesh->setBoundingBox(box);
}

void Utils::mergeVertices(y3d::Submesh* submesh) {
    Y3D_ASSERT(submesh);
    checkStreams(*submesh, "mergeVertices");
    const size_t positions = submesh->mPositions->size();
    // Only indexed vertices can be kept. Without any indices nothing is marked, and the submesh
    // ends up with no vertices.
    std::vector<bool> used(positions, false);
    for (size_t i = 0; i < sizeOf(submesh->mIndices); ++i)
        used[(*submesh->mIndices)[i].mIndex] = true;

    // Linear search over the kept vertices, in the order they were kept: the
    // first match wins.
    const VertexComparer comparer(*submesh);
    // kept lists the old numbers of the surviving vertices, and table maps each old number to a
    // place in kept. With vertices 0 to 3, 1 unused and 3 equal to 0, kept is {0, 2} and table is
    // {0, kNone, 1, 0}.
    std::vector<uint32> kept;
    std::vector<uint32> table(positions, kNone);
    for (size_t v = 0; v < positions; ++v) {
        if (!used[v])
            continue;
        const uint32 vertex = static_cast<uint32>(v);
        for (size_t c = 0; c < kept.size(); ++c) {
            // The comparison is with the kept vertex, not with the last one merged into it, so the
            // tolerance can't creep. For x values 0, 0.8e-6 and 1.6e-6 the second joins the first,
            // but the third is kept. In the worst case the time grows with the square of the
            // vertex count.
            if (comparer.same(vertex, kept[c])) {
                table[v] = static_cast<uint32>(c);
                break;
            }
        }
        if (table[v] == kNone) {
            table[v] = static_cast<uint32>(kept.size());
            kept.push_back(vertex);
        }
    }

    rebuildStreams(*submesh, kept);
    for (size_t i = 0; i < sizeOf(submesh->mIndices); ++i) {
        y3d::Index& index = (*submesh->mIndices)[i];
        // Never yields kNone, since each vertex named by an index was marked as used and got an
        // entry in table.
        index.mIndex = table[index.mIndex];
    }
}

void Utils::cacheOptimize(y3d::Submesh* submesh, int cacheSize) {
    Y3D_ASSERT_TEXT(cacheSize > 0, "cacheSize>0");
    Y3D_ASSERT(submesh);
    IndexList* indices = submesh->mIndices;
    if (!indices || indices->empty())
        return;
    checkStreams(*submesh, "cacheOptimize");
    if (indices->size() % 3 != 0)
        throw y3d::Exception("Tool::cacheOptimize; %zu indices are no whole triangles!", indices->size());
    const size_t positions = submesh->mPositions->size();
    // Both counts are narrowed to unsigned int below, so larger ones must be turned away first.
    if (indices->size() > UINT_MAX || positions > UINT_MAX)
        throw y3d::Exception("Tool::cacheOptimize; %zu indices on %zu positions are too many!",
                             indices->size(), positions);

    const unsigned int count = static_cast<unsigned int>(indices->size());
    std::vector<unsigned int> copy(count);
    for (unsigned int i = 0; i < count; ++i)
        copy[i] = (*indices)[i].mIndex;

    // Both settings are made through free functions and not passed along with the triangles, so
    // they have to precede GenerateStrips.
    SetCacheSize(static_cast<unsigned int>(cacheSize));
    SetListsOnly(true);
    PrimitiveGroup* primGroups = nullptr;
    unsigned int numPrimGroups = 0;
    GenerateStrips(copy.data(), count, &primGroups, &numPrimGroups, false);
    // Takes over the raw array at once, so it is freed on every way out, including an exception
    // further down.
    const std::unique_ptr<PrimitiveGroup[]> ownGroups(primGroups);
    Y3D_ASSERT_TEXT(primGroups != 0, "primGroups!=0");
    Y3D_ASSERT_TEXT(numPrimGroups == 1, "numPrimGroups==1");
    PrimitiveGroup* primGroupsRemapped = nullptr;
    RemapIndices(primGroups, numPrimGroups, static_cast<unsigned int>(positions), &primGroupsRemapped);
    const std::unique_ptr<PrimitiveGroup[]> ownRemapped(primGroupsRemapped);
    Y3D_ASSERT_TEXT(primGroupsRemapped != 0, "primGroupsRemapped!=0");
    Y3D_ASSERT_TEXT(primGroups[0].numIndices == primGroupsRemapped[0].numIndices,
                    "primGroups[0].numIndices==primGroupsRemapped[0].numIndices");

    // Used vertices take their first-use numbers; the unused ones follow in
    // their old order, keeping their data.
    const PrimitiveGroup& reordered = primGroups[0];
    const PrimitiveGroup& remapped = primGroupsRemapped[0];
    // The two groups run in parallel: at each place reordered has the old vertex number and
    // remapped the new one. For 5 positions, old 4, 2, 0 and new 0, 1, 2, next ends at 3, the
    // unused vertices 1 and 3 become 3 and 4, and source is {4, 2, 0, 1, 3}.
    std::vector<uint32> newNumber(positions, kNone);
    uint32 next = 0;
    for (unsigned int i = 0; i < remapped.numIndices; ++i) {
        newNumber[reordered.indices[i]] = remapped.indices[i];
        next = std::max(next, remapped.indices[i] + 1);
    }
    std::vector<uint32> source(positions);
    for (size_t v = 0; v < positions; ++v) {
        if (newNumber[v] == kNone)
            newNumber[v] = next++;
        source[newNumber[v]] = static_cast<uint32>(v);
    }

    rebuildStreams(*submesh, source);
    for (unsigned int i = 0; i < count; ++i)
        (*indices)[i].mIndex = remapped.indices[i];
}

// Merging goes first because equal vertices under different numbers would take separate cache
// entries; once merged, triangles share them. A cacheSize of 0 asks for merging alone.
void Utils::optimizeSubmesh(y3d::Submesh* submesh, int cacheSize) {
    Y3D_ASSERT_TEXT(submesh != 0, "submesh!=0");
    Y3D_ASSERT_TEXT(cacheSize >= 0, "cacheSize>=0");
    mergeVertices(submesh);
    if (cacheSize > 0)
        cacheOptimize(submesh, cacheSize);
}

// Each submesh is handled on its own, so equal vertices in two different submeshes are not merged.
void Utils::optimizeMesh(y3d::Mesh* mesh, int cacheSize) {
    Y3D_ASSERT_TEXT(mesh != 0, "mesh!=0");
    for (y3d::Submesh* submesh : mesh->mSubmeshes)
        optimizeSubmesh(submesh, cacheSize);
}

} // namespace ytd
