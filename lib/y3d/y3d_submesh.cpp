/*
 * Owns and serialises the vertex streams, bone groups and box of one mesh part. Single streams are
 * swapped through replaceList, while texture-coordinate and colour channels are appended and
 * numbered by their position. loadChunk dispatches on the item identifier and hands each list it
 * has built to those same setters, so ownership follows one path whether data comes from a file or
 * from code. Reading does not clear first: single streams are replaced, but channels and bone
 * groups add to those already held.
 */
#include "y3d_submesh.h"

#include "y3d_assert.h"
#include "y3d_bonegroup.h"
#include "y3d_chunkid.h"
#include "y3d_chunkio.h"

#include <cstdio>

namespace y3d {

namespace {

// A list read from the open chunk, or null when building it failed (in
// practice an allocation for a huge count).
template <class List> List* loadList(ChunkLib::ReadBuffer& buffer) noexcept {
    // A failure ends here as null instead of leaving through the noexcept function, which would
    // terminate the program. The half-filled list is deleted by its unique_ptr.
    try {
        std::unique_ptr<List> list(new List);
        list->loadChunk(buffer);
        return list.release();
    } catch (...) {
        return nullptr;
    }
}

template <class List> void replaceList(List*& held, List* list) {
    // Without this test, setting the list already held would delete it and keep a dangling
    // pointer.
    if (list == held)
        return;
    delete held;
    held = list;
}

template <class List> int appendList(std::vector<List*>& channels, List* list) {
    // push_back may throw while growing; until it succeeds, this guard deletes the list.
    std::unique_ptr<List> owned(list);
    channels.push_back(list);
    owned.release();
    // The new channel is the last one: appending to two existing channels gives size 3 and returns
    // 2.
    return static_cast<int>(channels.size()) - 1;
}

template <class List> void writeList(ChunkLib::WriteBuffer& buffer, const List* list, unsigned short id) {
    // A null channel writes nothing and the file stores no channel number, so channels after it
    // get lower numbers when read back.
    if (list)
        list->writeChunk(buffer, id);
}

} // namespace

// The three pointers must be null before clear runs, because replaceList deletes whatever they
// hold.
Submesh::Submesh() : mHasBoundingBox(false), mIndices(nullptr), mPositions(nullptr), mNormals(nullptr) {
    clear();
}

Submesh::Submesh(const std::string& material) : Submesh() {
    mMaterial = material;
}

Submesh::~Submesh() {
    clear();
}

void Submesh::clear() {
    // The list type is spelled out because it cannot be deduced from nullptr.
    replaceList<IndexList>(mIndices, nullptr);
    replaceList<UVWList>(mPositions, nullptr);
    replaceList<UVWList>(mNormals, nullptr);
    for (UVWList* list : mUVWs)
        delete list;
    mUVWs.clear();
    for (ColorList* list : mColors)
        delete list;
    mColors.clear();
    for (BoneGroup* group : mBoneGroups)
        delete group;
    mBoneGroups.clear();
    mHasBoundingBox = false;
}

void Submesh::setIndices(IndexList* list) {
    replaceList(mIndices, list);
}

void Submesh::setPositions(UVWList* list) {
    replaceList(mPositions, list);
}

void Submesh::setNormals(UVWList* list) {
    replaceList(mNormals, list);
}

void Submesh::setUVW(int channel, UVWList* list) {
    // Replacing never creates a channel; addUVW has to make it first.
    Y3D_ASSERT_TEXT(channel >= 0 && channel < (int)mUVWs.size(), "channel<(int)mUVWs.size()");
    replaceList(mUVWs[channel], list);
}

void Submesh::setColors(int channel, ColorList* list) {
    Y3D_ASSERT_TEXT(channel >= 0 && channel < (int)mColors.size(), "channel<(int)mColors.size()");
    replaceList(mColors[channel], list);
}

int Submesh::addUVW(UVWList* list) {
    return appendList(mUVWs, list);
}

int Submesh::addColors(ColorList* list) {
    return appendList(mColors, list);
}

namespace {

template <class List, class T> List* newList(const std::vector<T>& values) {
    List* list = new List;
    // Copying the values may throw, and this guard then deletes the new list.
    std::unique_ptr<List> owned(list);
    list->mList = values;
    return owned.release();
}

} // namespace

Submesh::IndexList* Submesh::setIndices(const std::vector<Index>& indices) {
    // The pointer argument selects the overload that takes ownership and deletes the previous
    // list.
    setIndices(newList<IndexList>(indices));
    return mIndices;
}

UVWList* Submesh::setPositions(const std::vector<MathBase::Vector3f>& positions) {
    setPositions(newList<UVWList>(positions));
    return mPositions;
}

UVWList* Submesh::setNormals(const std::vector<MathBase::Vector3f>& normals) {
    setNormals(newList<UVWList>(normals));
    return mNormals;
}

int Submesh::addUVW(const std::vector<MathBase::Vector3f>& uvws) {
    return addUVW(newList<UVWList>(uvws));
}

int Submesh::addColors(const std::vector<Color4f>& colors) {
    return addColors(newList<ColorList>(colors));
}

BoneGroup* Submesh::addBoneGroup(const std::string& name) {
    return addBoneGroup(new BoneGroup(name));
}

BoneGroup* Submesh::addBoneGroup(BoneGroup* group) {
    // Deletes the group if push_back throws, so the caller never has to clean up.
    std::unique_ptr<BoneGroup> owned(group);
    mBoneGroups.push_back(group);
    return owned.release();
}

void Submesh::setBoundingBox(const MathBase::AABBpointsf& box) {
    mBoundingBox = box;
    mHasBoundingBox = true;
}

void Submesh::loadChunk(ChunkLib::ReadBuffer& buffer) {
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::SubmeshMaterial:
            loadValue(buffer, &mMaterial);
            break;
        case ChunkId::BoundingBox:
            mHasBoundingBox = true;
            loadValue(buffer, &mBoundingBox.min);
            loadValue(buffer, &mBoundingBox.max);
            break;
        case ChunkId::Indices:
            // A list that failed to load arrives as null, so the stream becomes absent and an
            // earlier one is still deleted.
            setIndices(loadList<IndexList>(buffer));
            break;
        case ChunkId::Positions:
            setPositions(loadList<UVWList>(buffer));
            break;
        case ChunkId::Normals:
            setNormals(loadList<UVWList>(buffer));
            break;
        case ChunkId::UVWs:
            // Unlike the single streams, a failed channel is not stored at all, so the next good
            // one takes its number. Once addUVW is called it owns the list, even if appending
            // throws.
            if (UVWList* list = loadList<UVWList>(buffer))
                loadGuarded(buffer, [&] { addUVW(list); });
            break;
        case ChunkId::BoneGroup:
            loadChild<BoneGroup>(buffer, [this](BoneGroup* group) { addBoneGroup(group); });
            break;
        case ChunkId::Colors:
            if (ColorList* list = loadList<ColorList>(buffer))
                loadGuarded(buffer, [&] { addColors(list); });
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        // Moves past bytes the item did not use, including the whole payload of an unknown item.
        buffer.closeChunk();
    }
}

void Submesh::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Submesh);
    writeStringChunk(buffer, ChunkId::SubmeshMaterial, mMaterial);
    // The box chunk is left out when no box is set; since clear keeps the corners, only the flag
    // tells whether they count.
    if (mHasBoundingBox) {
        buffer.openChunk(ChunkId::BoundingBox);
        writeValue(buffer, mBoundingBox.min);
        writeValue(buffer, mBoundingBox.max);
        buffer.closeChunk();
    }
    writeList(buffer, mIndices, ChunkId::Indices);
    writeList(buffer, mPositions, ChunkId::Positions);
    writeList(buffer, mNormals, ChunkId::Normals);
    // Channels go out in ascending order because the reader numbers them by arrival.
    for (const UVWList* list : mUVWs)
        writeList(buffer, list, ChunkId::UVWs);
    for (const BoneGroup* group : mBoneGroups)
        group->writeChunk(buffer);
    for (const ColorList* list : mColors)
        writeList(buffer, list, ChunkId::Colors);
    buffer.closeChunk();
}

} // namespace y3d
