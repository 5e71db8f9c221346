/*
 * Grows a container image in one byte vector and saves it through a temporary file. The
 * constructor appends the header, openChunk appends an identifier and a placeholder length, and
 * the write overloads append payload. closeChunk then patches or drops the innermost chunk. Chunks
 * must be closed before getData or save is used, or their placeholder lengths stay in the image.
 */
#include "cl_writebuffer.h"

#include "cl_assert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ChunkLib {

WriteBuffer::WriteBuffer(const std::string& pFormat, uint8 pMajor, uint8 pMinor, uint32 pFlags)
    : mFormat(pFormat), mMajor(pMajor), mMinor(pMinor), mFlags(pFlags) {
    // Must come before writeHeader, which takes four characters without looking at the string's
    // size.
    CL_ASSERT(mFormat.size() >= 4);
    writeHeader();
}

void WriteBuffer::writeHeader() {
    store(mFormat.data(), 4, kAppend);
    store(&mMajor, 1, kAppend);
    store(&mMinor, 1, kAppend);
}

bool WriteBuffer::hasLengthField(uint16 pChunkID) const {
    return !(mBDT.isBDT(pChunkID) && (mFlags & kFlagNoTypedLength));
}

void WriteBuffer::openChunk(uint16 pChunkID) {
    writeLittleEndian(pChunkID, 2);
    mChunkStack.push(ChunkData{pChunkID, static_cast<uint32>(mData.size())});
    if (hasLengthField(pChunkID)) {
        writeLittleEndian(0xFFFFFFFFu, 4);
    }
}

void WriteBuffer::closeChunk() {
    if (mChunkStack.empty()) {
        return;
    }
    const ChunkData chunk = mChunkStack.top();
    mChunkStack.pop();
    // Such a chunk has no length to patch and stays even when empty. The caller must write exactly
    // the type's size, because the reader takes the length from the identifier.
    if (!hasLengthField(chunk.mID)) {
        return;
    }
    // The offset points at the length field, so its 4 bytes are not counted. For a first chunk
    // with 5 payload bytes the offset is 8 and the image ends at 17: 17 - 8 - 4 = 5.
    const uint32 length = static_cast<uint32>(mData.size() - chunk.mOffset - 4);
    if (length != 0 || (mFlags & kFlagKeepEmpty)) {
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
        store(bytes, 4, chunk.mOffset);
    } else {
        // An empty chunk is always the tail of the image: dropping it moves nothing.
        mData.resize(chunk.mOffset - 2);
    }
}

void WriteBuffer::writeLittleEndian(uint32 pValue, size_t pBytes) {
    unsigned char bytes[4];
    for (size_t i = 0; i < pBytes; ++i) {
        bytes[i] = static_cast<unsigned char>(pValue >> (8 * i));
    }
    store(bytes, pBytes, kAppend);
}

void WriteBuffer::write(const float& pValue) {
    uint32 bits;
    std::memcpy(&bits, &pValue, 4);
    writeLittleEndian(bits, 4);
}

void WriteBuffer::write(const int& pValue) {
    writeLittleEndian(static_cast<uint32>(pValue), 4);
}
void WriteBuffer::write(const unsigned int& pValue) {
    writeLittleEndian(pValue, 4);
}
void WriteBuffer::write(const unsigned short& pValue) {
    writeLittleEndian(pValue, 2);
}
void WriteBuffer::write(const short& pValue) {
    writeLittleEndian(static_cast<uint16>(pValue), 2);
}
void WriteBuffer::write(const char& pValue) {
    writeLittleEndian(static_cast<uint8>(pValue), 1);
}
void WriteBuffer::write(const unsigned char& pValue) {
    writeLittleEndian(pValue, 1);
}

// Even an empty string adds one byte, so a chunk holding it is not dropped as empty.
void WriteBuffer::write(const std::string& pValue) {
    store(pValue.c_str(), pValue.size() + 1, kAppend);
}

void WriteBuffer::store(const void* pData, size_t pLength, uint32 pPosition) {
    if (pLength == 0) {
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(pData);
    if (pPosition == kAppend) {
        mData.insert(mData.end(), bytes, bytes + pLength);
        return;
    }
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (static_cast<size_t>(pPosition) > mData.size() || pLength > mData.size() - pPosition) {
        return;
    }
    std::memcpy(&mData[pPosition], bytes, pLength);
}

namespace {

// Opens a fresh file beside pTarget; the name is returned in pName.
int createTemporary(const std::string& pTarget, std::string& pName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof(suffix), ".tmp-%ld-%d", static_cast<long>(getpid()), attempt);
        pName = pTarget + suffix;
        // O_EXCL refuses a name already in use, so no existing file is overwritten; that failure
        // alone moves on to the next number.
        const int fd = open(pName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool writeAll(int pFd, const unsigned char* pData, size_t pLength) {
    while (pLength > 0) {
        const ssize_t written = ::write(pFd, pData, pLength);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // A write may take only part of the data; the loop goes on with the rest.
        pData += written;
        pLength -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool WriteBuffer::save(const std::string& pFilename) const {
    std::string temporary;
    const int fd = createTemporary(pFilename, temporary);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, mData.data(), mData.size());
    // The calls stand left of && so that the descriptor is synced and closed even after a failed
    // write. The rename comes last, once the data has been flushed.
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), pFilename.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}

} // namespace ChunkLib
