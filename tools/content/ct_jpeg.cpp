#include "ct_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace Content {
namespace {

// libjpeg leaves its frames by longjmp on an error, never by a C++ exception.
struct JumpError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void jumpOnError(j_common_ptr cinfo) {
    JumpError* error = reinterpret_cast<JumpError*>(cinfo->err);
    error->pub.format_message(cinfo, error->message);
    longjmp(error->jump, 1);
}

// Nothing in this frame has a destructor, since libjpeg may jump out of it;
// the output block is libjpeg's (malloc) and freed here on both ways out.
bool compress(const unsigned char* bgra, int width, int height, int quality, unsigned char** out,
              unsigned long* size, char* message) {
    jpeg_compress_struct cinfo;
    JumpError error;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = jumpOnError;
    if (setjmp(error.jump)) {
        std::memcpy(message, error.message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&cinfo);
        std::free(*out);
        *out = nullptr;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bgra + static_cast<size_t>(cinfo.next_scanline) * width * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::vector<unsigned char> encodeJpeg(const AM::Image& picture, int quality, std::string& error) {
    unsigned char* out = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = "";
    if (!compress(picture->getData(), picture->getWidth(), picture->getHeight(), quality, &out, &size,
                  message)) {
        error = message;
        return {};
    }
    std::vector<unsigned char> bytes(out, out + size);
    std::free(out);
    return bytes;
}

} // namespace Content
