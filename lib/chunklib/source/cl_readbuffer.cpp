#include "cl_readbuffer.h"

#include <cstring>

namespace ChunkLib {

ReadBuffer::ReadBuffer(const uint8* pData, unsigned int pSize, unsigned int pFlags)
    : mMajor(0), mMinor(0), mFlags(pFlags), mData(pData), mOffset(0), mLength(pSize), mEnd(pSize) {
    readHeader();
}

void ReadBuffer::readHeader() {
    if (mLength < 6) {
        mFormat = "void";
        return;
    }
    for (int i = 0; i < 4; ++i) {
        mFormat += static_cast<char>(mData[i]);
    }
    mMajor = mData[4];
    mMinor = mData[5];
    mOffset = 6;
}

uint32 ReadBuffer::take(size_t pBytes) {
    uint32 value = 0;
    for (size_t i = 0; i < pBytes; ++i) {
        value |= static_cast<uint32>(mData[mOffset + i]) << (8 * i);
    }
    mOffset += static_cast<uint32>(pBytes);
    return value;
}

uint16 ReadBuffer::openChunk() {
    if (!checkBoundaries(2)) {
        return 0;
    }
    const uint32 start = mOffset;
    const uint16 id = static_cast<uint16>(take(2));
    if (id == 0) {
        // Not a chunk: leave it unread so that the level ends here and the levels
        // above still close their own chunks.
        mOffset = start;
        return 0;
    }
    uint32 length;
    if (mBDT.isBDT(id) && (mFlags & kFlagNoTypedLength)) {
        length = mBDT.getSize(id);
    } else {
        if (!checkBoundaries(4)) {
            return 0;
        }
        length = take(4);
    }
    // Cut at the parent's end exactly as at the buffer's end: a chunk that claimed
    // more would make its parent's siblings re-read bytes already walked.
    const uint32 room = mEnd - mOffset;
    if (length > room) {
        length = room;
    }
    mEnd = mOffset + length;
    mChunkStack.push(ChunkData{id, length, mEnd});
    return id;
}

uint32 ReadBuffer::getLength() const {
    return mChunkStack.empty() ? 0 : mChunkStack.top().mLength;
}

void ReadBuffer::closeChunk() {
    if (mChunkStack.empty()) {
        return;
    }
    mOffset = mChunkStack.top().mLastOffset;
    mChunkStack.pop();
    mEnd = mChunkStack.empty() ? mLength : mChunkStack.top().mLastOffset;
}

} // namespace ChunkLib
