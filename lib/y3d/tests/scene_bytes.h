#ifndef Y3D_TESTS_SCENE_BYTES_H
#define Y3D_TESTS_SCENE_BYTES_H

#include "cl_readbuffer.h"
#include "cl_writebuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Builds scene files and single object chunks for the tests, with the scene
// files' own container settings.
namespace scenebytes {

typedef std::vector<unsigned char> Bytes;
typedef std::function<void(ChunkLib::WriteBuffer&)> Body;

inline void chunk(ChunkLib::WriteBuffer& w, unsigned short id, const Body& body = Body()) {
    w.openChunk(id);
    if (body)
        body(w);
    w.closeChunk();
}

inline void name(ChunkLib::WriteBuffer& w, const std::string& text, unsigned short id = 0xF010) {
    chunk(w, id, [&](ChunkLib::WriteBuffer& b) { b.write(text); });
}

// A header of the given version and tag with whatever body writes after it.
inline Bytes container(const Body& body, const char* format = "Y3DF", int major = 0, int minor = 4) {
    ChunkLib::WriteBuffer w(format, static_cast<unsigned char>(major), static_cast<unsigned char>(minor), 1);
    body(w);
    return w.getData();
}

// A valid scene file whose main chunk holds what body writes.
inline Bytes sceneFile(const Body& body) {
    return container([&](ChunkLib::WriteBuffer& w) { chunk(w, 0x1000, body); });
}

// Reads the object from the first chunk of a container that body writes.
template <class Object> void loadObject(Object& object, const Body& body) {
    const Bytes bytes = container(body);
    ChunkLib::ReadBuffer r(bytes.data(), static_cast<unsigned int>(bytes.size()), 1);
    ASSERT_NE(r.openChunk(), 0);
    object.loadChunk(r);
    r.closeChunk();
}

// The chunk an object writes, without the container header.
template <class Object> Bytes writeObject(const Object& object) {
    ChunkLib::WriteBuffer w("Y3DF", 0, 4, 1);
    object.writeChunk(w);
    const Bytes& all = w.getData();
    return Bytes(all.begin() + 6, all.end());
}

// What f prints to standard output.
template <class F> std::string captureStdout(F&& f) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Identifiers of the top-level chunks of what an object wrote, in order.
inline std::vector<unsigned short> childIds(const Bytes& objectChunk) {
    Bytes file = {'Y', '3', 'D', 'F', 0, 4};
    file.insert(file.end(), objectChunk.begin(), objectChunk.end());
    ChunkLib::ReadBuffer r(file.data(), static_cast<unsigned int>(file.size()), 1);
    std::vector<unsigned short> ids;
    if (r.openChunk() == 0)
        return ids;
    while (const unsigned short id = r.openChunk()) {
        ids.push_back(id);
        r.closeChunk();
    }
    return ids;
}

} // namespace scenebytes

#endif
