#include "am_imagecodec_jpeg.h"
#include "am_exception.h"
#include "am_imagecodec_jpeg_managers.h"

#include <cstring>
#include <new>

namespace AM {

namespace {

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
// A real progressive file has about ten scans; thousands of tiny ones only make
// every scan redo the whole picture.
const int kMaxScans = 500;
// libjpeg's own buffers (a progressive file keeps every coefficient of the picture)
// beside the picture itself; a header cannot make it ask for more.
const long kMaxLibraryMemory = 1L << 30;

enum DecodeStatus { kDecoded, kJpegError, kTooLarge, kNoMemory };

struct DecodeWork {
    DecodeStatus status;
    JDIMENSION width;
    JDIMENSION height;
    unsigned char* pixels;
    JSAMPROW* rows;
    char message[JMSG_LENGTH_MAX];
};

} // namespace

extern "C" {

static void ImageCodec_JPEG_output_message(j_common_ptr cinfo) {
    JumpErrorMgr* err = reinterpret_cast<JumpErrorMgr*>(cinfo->err);
    err->pub.format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

static void ImageCodec_JPEG_error_exit(j_common_ptr cinfo) {
    cinfo->err->output_message(cinfo);
}

static void ImageCodec_JPEG_init_source(j_decompress_ptr) {}
static void ImageCodec_JPEG_term_source(j_decompress_ptr) {}

// Every byte of the file is used up: the file is cut short. Like libjpeg's own file
// source, warn and hand out an end-of-image marker; the warning ends the decoding.
static boolean ImageCodec_JPEG_fill_input_buffer(j_decompress_ptr cinfo) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

static void ImageCodec_JPEG_skip_input_data(j_decompress_ptr cinfo, long num_bytes) {
    if (num_bytes <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(num_bytes) > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        ImageCodec_JPEG_fill_input_buffer(cinfo);
        return;
    }
    src->next_input_byte += num_bytes;
    src->bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

static void ImageCodec_JPEG_progress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        JumpErrorMgr* err = reinterpret_cast<JumpErrorMgr*>(cinfo->err);
        snprintf(err->message, sizeof(err->message), "More than %d scans", kMaxScans);
        longjmp(err->jump, 1);
    }
}

} // extern "C"

MySourceMgr::MySourceMgr(const unsigned char* pBuffer, unsigned int pLength, jpeg_decompress_struct& pCinfo)
    : buffer(pBuffer), bufferLength(pLength), cinfo(pCinfo) {
    next_input_byte = buffer;
    bytes_in_buffer = bufferLength;
    init_source = ImageCodec_JPEG_init_source;
    fill_input_buffer = ImageCodec_JPEG_fill_input_buffer;
    skip_input_data = ImageCodec_JPEG_skip_input_data;
    resync_to_restart = jpeg_resync_to_restart;
    term_source = ImageCodec_JPEG_term_source;
    memset(&jerr, 0, sizeof(jerr));
    jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = ImageCodec_JPEG_error_exit;
    jerr.pub.output_message = ImageCodec_JPEG_output_message;
    cinfo.err = &jerr.pub;
}

TempBuffer::TempBuffer(size_t size) : data(new unsigned char[size]) {}
TempBuffer::~TempBuffer() {
    delete[] data;
}

namespace {

// Nothing in this frame has a destructor: libjpeg leaves it by longjmp. What must be
// freed after a jump is reached through `work`, and the decompressor is destroyed
// exactly once, here.
void decodeJpeg(const unsigned char* data, unsigned int length, DecodeWork* work) {
    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof(cinfo));
    MySourceMgr source(data, length, cinfo);
    jpeg_progress_mgr progress;
    progress.progress_monitor = ImageCodec_JPEG_progress;
    if (setjmp(source.jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        memcpy(work->message, source.jerr.message, sizeof(work->message));
        delete[] work->rows;
        work->rows = nullptr;
        delete[] work->pixels;
        work->pixels = nullptr;
        if (work->status != kTooLarge && work->status != kNoMemory)
            work->status = kJpegError;
        return;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    cinfo.src = &source;
    cinfo.progress = &progress;
    jpeg_read_header(&cinfo, TRUE);
    work->width = cinfo.image_width;
    work->height = cinfo.image_height;
    const size_t bytes = ImageObject::byteSize(cinfo.image_width, cinfo.image_height);
    if (bytes == 0) {
        work->status = kTooLarge;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    // libjpeg writes B, G, R, 255 straight into the picture's rows.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != work->width || cinfo.output_height != work->height ||
        cinfo.output_components != 4)
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);

    work->pixels = new (std::nothrow) unsigned char[bytes];
    work->rows = new (std::nothrow) JSAMPROW[work->height];
    if (!work->pixels || !work->rows) {
        work->status = kNoMemory;
        ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    }
    for (JDIMENSION row = 0; row < work->height; ++row)
        work->rows[row] = work->pixels + static_cast<size_t>(row) * work->width * 4u;
    while (cinfo.output_scanline < cinfo.output_height) {
        JDIMENSION done = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, work->rows + done, cinfo.output_height - done) == 0)
            ERREXIT(&cinfo, JERR_INPUT_EMPTY);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    delete[] work->rows;
    work->rows = nullptr;
    work->status = kDecoded;
}

} // namespace

void ImageCodecJPEG::decodeImage(const unsigned char* data, unsigned int length, ImageObject& image) {
    DecodeWork work;
    work.status = kJpegError;
    work.width = work.height = 0;
    work.pixels = nullptr;
    work.rows = nullptr;
    work.message[0] = '\0';
    decodeJpeg(data, length, &work);
    switch (work.status) {
    case kDecoded:
        image.setData(static_cast<int>(work.width), static_cast<int>(work.height), work.pixels);
        return;
    case kTooLarge:
        throw Exception("[AM::loadJPEG] Picture too large (%u x %u pixels, at most %d per side)",
                        static_cast<unsigned>(work.width), static_cast<unsigned>(work.height),
                        ImageObject::kMaxSide);
    case kNoMemory:
    case kJpegError:
        break;
    }
    throw Exception("Internal jpeglib error; %s", work.message);
}

} // namespace AM
