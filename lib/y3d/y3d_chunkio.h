#ifndef Y3D_CHUNKIO_H
#define Y3D_CHUNKIO_H

#include "y3d_treecuts.h"
#include "y3d_typedef.h"

#include "cl_readbuffer.h"
#include "cl_writebuffer.h"

#include <memory>
#include <string>
#include <utility>

namespace y3d {

// Runs one object's loader with the object's chunk open. When anything is
// thrown, the chunks that the loader left open are closed again, so the
// caller's own closeChunk lands after the object's chunk, and false is
// returned: the caller then drops the object and reads on.
template <class Load> bool loadGuarded(ChunkLib::ReadBuffer& buffer, Load&& load) noexcept {
    const auto depth = buffer.getDepth();
    try {
        std::forward<Load>(load)();
        return true;
    } catch (...) {
        while (buffer.getDepth() > depth)
            buffer.closeChunk();
        return false;
    }
}

// Makes a child object, lets it read the open chunk and hands it to append,
// which takes ownership (and deletes the child when it cannot keep it). A child
// whose loading throws is deleted and never appended.
template <class Child, class Append> void loadChild(ChunkLib::ReadBuffer& buffer, Append&& append) noexcept {
    loadGuarded(buffer, [&] {
        std::unique_ptr<Child> child(new Child);
        child->loadChunk(buffer);
        append(child.release());
    });
}

// A one-byte value: 0 when the chunk holds none.
inline unsigned char loadByte(ChunkLib::ReadBuffer& buffer) {
    unsigned char value = 0;
    if (!buffer.read(value))
        return 0;
    return value;
}

// An item holding one string: its characters and a NUL, so never empty.
inline void writeStringChunk(ChunkLib::WriteBuffer& buffer, unsigned short id, const std::string& value) {
    buffer.openChunk(id);
    writeValue(buffer, value);
    buffer.closeChunk();
}

// A typed one-byte item: the low byte of the value.
inline void writeByteChunk(ChunkLib::WriteBuffer& buffer, unsigned short id, int value) {
    buffer.openChunk(id);
    buffer.write(static_cast<unsigned char>(value & 0xFF));
    buffer.closeChunk();
}

} // namespace y3d

#endif
