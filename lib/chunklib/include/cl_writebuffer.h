#ifndef CL_WRITEBUFFER_H
#define CL_WRITEBUFFER_H

#include "cl_bdt.h"
#include "cl_types.h"

#include <cstddef>
#include <stack>
#include <string>
#include <vector>

namespace ChunkLib {

// Builds a chunk container in memory: the 6-byte header, then nested chunks whose
// length fields are patched when they close. Empty chunks vanish unless flag bit 1
// keeps them.
class WriteBuffer {
public:
    static const uint32 kFlagNoTypedLength = 1; // typed chunks carry no length field
    static const uint32 kFlagKeepEmpty = 2;     // empty chunks with a length field stay

    // pFormat must hold at least four characters; only the first four are written.
    WriteBuffer(const std::string& pFormat, uint8 pMajor, uint8 pMinor, uint32 pFlags);
    WriteBuffer(const WriteBuffer&) = delete;
    WriteBuffer& operator=(const WriteBuffer&) = delete;

    void openChunk(uint16 pChunkID);
    // Closes the innermost open chunk; with none open it does nothing.
    void closeChunk();

    void write(const float& pValue);
    void write(const int& pValue);
    void write(const unsigned int& pValue);
    void write(const unsigned short& pValue);
    void write(const short& pValue);
    void write(const char& pValue);
    void write(const unsigned char& pValue);
    // The characters and one terminating NUL.
    void write(const std::string& pValue);

    const std::vector<unsigned char>& getData() const { return mData; }
    // Number of chunks open now.
    size_t getDepth() const { return mChunkStack.size(); }

    // Writes the image to a temporary file beside pFilename and renames it over the
    // target, so a failed save leaves any previous file whole. False on any failure.
    bool save(const std::string& pFilename) const;

private:
    struct ChunkData {
        uint16 mID;
        uint32 mOffset; // just after the identifier, where the length field stands
    };
    static const uint32 kAppend = 0xFFFFFFFFu;

    void writeHeader();
    void writeLittleEndian(uint32 pValue, size_t pBytes);
    void store(const void* pData, size_t pLength, uint32 pPosition);
    bool hasLengthField(uint16 pChunkID) const;

    std::string mFormat;
    uint8 mMajor;
    uint8 mMinor;
    uint32 mFlags;
    BDT mBDT;
    std::stack<ChunkData> mChunkStack;
    std::vector<unsigned char> mData;
};

} // namespace ChunkLib

#endif
