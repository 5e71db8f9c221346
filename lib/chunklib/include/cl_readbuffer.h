#ifndef CL_READBUFFER_H
#define CL_READBUFFER_H

#include "cl_bdt.h"
#include "cl_types.h"

#include <cstddef>
#include <cstring>
#include <stack>
#include <string>

namespace ChunkLib {

// Walks a chunk container in a buffer it does not own, in place. Nothing throws:
// a chunk that cannot be opened is 0, a value that does not fit is false. A chunk
// never reaches past its parent or the buffer, so the read position only moves
// forward and any walk is linear in the buffer's size.
class ReadBuffer {
public:
    static const uint32 kFlagNoTypedLength = 1; // typed chunks carry no length field

    // pData must stay valid and unchanged while the reader is used.
    ReadBuffer(const uint8* pData, unsigned int pSize, unsigned int pFlags);

    // "void", 0 and 0 for a buffer too short for a header.
    const std::string& getFormat() const { return mFormat; }
    uint8 getMajorVersion() const { return mMajor; }
    uint8 getMinorVersion() const { return mMinor; }

    // Opens the next chunk at the read position and returns its identifier, or 0
    // when none can be opened there (also for a stored identifier 0, which is left
    // unread and pushes nothing).
    uint16 openChunk();
    // Payload length of the innermost open chunk, never more than it can hold; 0
    // when no chunk is open.
    uint32 getLength() const;
    // Moves to the end of the innermost open chunk, skipping what was not read;
    // with no chunk open it does nothing.
    void closeChunk();
    // Number of chunks open now; a loader that failed deep inside an object closes
    // chunks until it is back at its object's depth.
    size_t getDepth() const { return mChunkStack.size(); }
    // The read position, from the start of the buffer.
    uint32 getOffset() const { return mOffset; }

    // Whether pDataSize more bytes can be read inside the innermost open chunk.
    bool checkBoundaries(uint32 pDataSize) const { return mOffset <= mEnd && pDataSize <= mEnd - mOffset; }

    // Little-endian values; false, with target and position unchanged, when the
    // value does not fit.
    bool read(float& pValue) { return readValue(pValue); }
    bool read(int& pValue) { return readValue(pValue); }
    bool read(unsigned short& pValue) { return readValue(pValue); }
    bool read(short& pValue) { return readValue(pValue); }
    bool read(unsigned int& pValue) { return readValue(pValue); }
    bool read(char& pValue) { return readValue(pValue); }
    bool read(unsigned char& pValue) { return readValue(pValue); }

    // The next pSize bytes, in place, and the read position moved past them; null,
    // with the position unchanged, when they do not fit.
    const uint8* readBlock(uint32 pSize) {
        if (!checkBoundaries(pSize)) {
            return nullptr;
        }
        const uint8* block = mData + mOffset;
        mOffset += pSize;
        return block;
    }

private:
    struct ChunkData {
        uint16 mID;
        uint32 mLength;
        uint32 mLastOffset; // one past the payload
    };

    void readHeader();
    // Little-endian bytes at the read position into an unsigned value; the caller
    // has checked the bounds.
    uint32 take(size_t pBytes);

    template <class T> bool readValue(T& pValue) {
        if (!checkBoundaries(sizeof(T))) {
            return false;
        }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(&pValue, mData + mOffset, sizeof(T));
        mOffset += sizeof(T);
#else
        const uint32 bits = take(sizeof(T));
        if (sizeof(T) == 4) {
            std::memcpy(&pValue, &bits, 4);
        } else {
            pValue = static_cast<T>(bits);
        }
#endif
        return true;
    }

    BDT mBDT;
    std::string mFormat;
    uint8 mMajor;
    uint8 mMinor;
    uint32 mFlags;
    std::stack<ChunkData> mChunkStack;
    const uint8* mData;
    uint32 mOffset;
    uint32 mLength;
    uint32 mEnd; // where the innermost open chunk ends, or mLength
};

} // namespace ChunkLib

#endif
