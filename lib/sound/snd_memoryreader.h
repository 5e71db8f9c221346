#ifndef SND_MEMORYREADER_H
#define SND_MEMORYREADER_H

#include <cstddef>

namespace Sound {

// A read position over bytes someone else owns; every read is bounded.
class MemoryReader {
public:
    MemoryReader(const unsigned char* data, long long size) : mData(data), mSize(size), mPosition(0) {}

    // Copies up to bytes bytes; returns how many (0 at the end).
    size_t read(void* out, size_t bytes);
    // whence as for fseek; false (position unchanged) when outside [0, size].
    bool seek(long long offset, int whence);
    long long tell() const { return mPosition; }
    long long size() const { return mSize; }
    const unsigned char* data() const { return mData; }

private:
    const unsigned char* mData;
    long long mSize;
    long long mPosition;
};

} // namespace Sound

#endif
