#ifndef Y3D_STRUCTLIST_H
#define Y3D_STRUCTLIST_H

#include "y3d_typedef.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace y3d {

// A list of equal plain values that fills one chunk of a scene file: index,
// position, normal, texture-coordinate, colour and weight lists.
template <class T> class StructList {
public:
    StructList() = default;
    explicit StructList(size_t count) : mList(count) {}

    size_t size() const { return mList.size(); }
    bool empty() const { return mList.empty(); }
    void clear() { mList.clear(); }
    void resize(size_t count) { mList.resize(count); }
    void push_back(const T& value) { mList.push_back(value); }
    T& operator[](size_t i) { return mList[i]; }
    const T& operator[](size_t i) const { return mList[i]; }
    T* data() { return mList.data(); }
    const T* data() const { return mList.data(); }
    typename std::vector<T>::iterator begin() { return mList.begin(); }
    typename std::vector<T>::iterator end() { return mList.end(); }
    typename std::vector<T>::const_iterator begin() const { return mList.begin(); }
    typename std::vector<T>::const_iterator end() const { return mList.end(); }

    // Replaces the list by the open chunk's elements: as many as fit whole in its
    // payload; bytes after the last whole element are left for closeChunk to skip.
    void loadChunk(ChunkLib::ReadBuffer& buffer) {
        const uint32 count = buffer.getLength() / FileSize<T>::value;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The elements lie in the file exactly as in memory: one copy does.
        if (sizeof(T) == FileSize<T>::value && std::is_trivially_copyable<T>::value) {
            if (const uint8* block = buffer.readBlock(count * FileSize<T>::value)) {
                mList.resize(count);
                if (count != 0) {
                    std::memcpy(static_cast<void*>(mList.data()), block, count * sizeof(T));
                }
                return;
            }
        }
#endif
        mList.assign(count, T());
        for (T& element : mList) {
            loadValue(buffer, &element);
        }
    }

    // Chunk id with every element; under the scene files' flags an empty list
    // leaves no chunk at all.
    void writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const {
        buffer.openChunk(id);
        for (const T& element : mList) {
            writeValue(buffer, element);
        }
        buffer.closeChunk();
    }

    std::vector<T> mList;
};

// Texture coordinates (u, v, w); positions and normals use the same type.
typedef StructList<MathBase::Vector3f> UVWList;

} // namespace y3d

#endif
