/*
 * Serves bounded reads and seeks over a block of memory, keeping mPosition within 0 and mSize.
 */
#include "snd_memoryreader.h"

#include <cstdio>
#include <cstring>

namespace Sound {

size_t MemoryReader::read(void* out, size_t bytes) {
    const long long left = mSize - mPosition;
    if (left <= 0 || bytes == 0)
        return 0;
    // left is positive here, so the unsigned cast keeps its value.
    const size_t n = static_cast<unsigned long long>(left) < bytes ? static_cast<size_t>(left) : bytes;
    std::memcpy(out, mData + mPosition, n);
    mPosition += static_cast<long long>(n);
    return n;
}

bool MemoryReader::seek(long long offset, int whence) {
    long long base = 0;
    if (whence == SEEK_CUR)
        base = mPosition;
    else if (whence == SEEK_END)
        base = mSize;
    else if (whence != SEEK_SET)
        return false;
    // Guard the sum against overflow before comparing.
    if ((offset > 0 && base > mSize - offset) || (offset < 0 && base + offset < 0))
        return false;
    // The end itself is allowed: with size 100, base 90 and offset 10 gives 100, where reads
    // return 0, while offset 11 is refused.
    mPosition = base + offset;
    return true;
}

} // namespace Sound
