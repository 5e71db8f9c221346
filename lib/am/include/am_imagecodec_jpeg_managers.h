#ifndef AM_IMAGECODEC_JPEG_MANAGERS_H
#define AM_IMAGECODEC_JPEG_MANAGERS_H

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace AM {

// libjpeg's error manager with the way back to the decoder: errors (and the first
// warning, which fails the file too) leave libjpeg's frames by longjmp, never by a
// C++ exception.
struct JumpErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Hands libjpeg the whole file held in memory as one block.
struct MySourceMgr : jpeg_source_mgr {
    MySourceMgr(const unsigned char* pBuffer, unsigned int pLength, jpeg_decompress_struct& pCinfo);

    const unsigned char* buffer;
    const unsigned int bufferLength;
    JumpErrorMgr jerr;
    jpeg_decompress_struct& cinfo;
};

// The decoded rows before they become the picture's pixels.
struct TempBuffer {
    explicit TempBuffer(size_t size);
    TempBuffer(const TempBuffer&) = delete;
    TempBuffer& operator=(const TempBuffer&) = delete;
    ~TempBuffer();
    unsigned char* data;
};

} // namespace AM

#endif
