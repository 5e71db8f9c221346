/*
 * Turns PNG bytes in memory into BGRA pixels, four bytes each, and back again through libpng. The
 * two public methods check their input and then call decodePng or encodePng, which own the setjmp
 * frames and report by a status or a bool, so an exception is thrown only once libpng's structures
 * are gone. The callbacks reach the input or output through a small cursor struct that libpng
 * carries as its io pointer. Decoding accepts 8-bit RGB and RGBA only, and encoding writes RGBA.
 */
#include "am_imagecodec_png.h"
#include "am_exception.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace AM {

// libpng reports errors by longjmp. Everything between a setjmp and the jump below is
// plain C data: no object with a destructor lives in these frames, and what must be
// freed after a jump is kept in memory reached through a pointer.
namespace {

// tell never passes length: it starts at 8 on input of at least 8 bytes, and pngReadData checks
// before moving it.
struct ReadBuffer {
    const unsigned char* buffer;
    size_t length;
    size_t tell;
};

// size counts the bytes used and stays at or below capacity. The buffer comes from realloc, so it
// must go back through free, not delete[].
struct WriteBuffer {
    unsigned char* buffer;
    size_t size;
    size_t capacity;
};

enum DecodeStatus { kDecoded, kNoPngStruct, kNoPngInfo, kDecodeError, kGrayscale, kBadFormat, kTooLarge };

// Lives in decodeImage's frame, outside the setjmp, so pointers stored here after the setjmp still
// hold their values after a jump.
struct DecodeWork {
    DecodeStatus status;
    png_uint_32 width;
    png_uint_32 height;
    int colorType;
    int bitDepth;
    unsigned char* pixels;
    png_bytep* rows;
};

// libpng requires that an error handler does not return. The message is dropped, and callers learn
// of the failure from the jump alone.
void pngSilentError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngSilentWarning(png_structp, png_const_charp) {}

void pngReadData(png_structp png, png_bytep data, png_size_t length) {
    ReadBuffer* in = static_cast<ReadBuffer*>(png_get_io_ptr(png));
    // Comparing with the bytes left, rather than adding length to tell, keeps a huge length from
    // wrapping around.
    if (length > in->length - in->tell)
        png_error(png, "read past the end of the file");
    memcpy(data, in->buffer + in->tell, length);
    in->tell += length;
}

void pngWriteData(png_structp png, png_bytep data, png_size_t length) {
    WriteBuffer* out = static_cast<WriteBuffer*>(png_get_io_ptr(png));
    if (length > out->capacity - out->size) {
        size_t capacity = out->capacity ? out->capacity : 4096;
        // Doubles until the new bytes fit. With 4000 of 4096 bytes used and 10000 to add, 8192
        // leaves 4192, which is too little, and 16384 leaves 12384. The test before each doubling
        // stops the capacity from overflowing.
        while (capacity - out->size < length) {
            if (capacity > (static_cast<size_t>(-1) >> 1))
                png_error(png, "encoded picture too large");
            capacity *= 2;
        }
        unsigned char* grown = static_cast<unsigned char*>(realloc(out->buffer, capacity));
        // A failed realloc leaves the old block alive and out->buffer still points to it, so
        // encodeImage can free it after the jump.
        if (!grown)
            png_error(png, "out of memory");
        out->buffer = grown;
        out->capacity = capacity;
    }
    memcpy(out->buffer + out->size, data, length);
    out->size += length;
}

void pngWriteFlush(png_structp) {}

// Clears the pointers too, so a second call does nothing.
void freeDecodeWork(DecodeWork* work) {
    delete[] work->rows;
    work->rows = nullptr;
    delete[] work->pixels;
    work->pixels = nullptr;
}

// Decodes into BGRA rows; on success work->pixels holds width x height x 4 bytes.
void decodePng(const unsigned char* data, size_t length, DecodeWork* work) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!png) {
        work->status = kNoPngStruct;
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        work->status = kNoPngInfo;
        return;
    }
    // Reading starts after the 8 signature bytes that decodeImage has already compared;
    // png_set_sig_bytes below tells libpng the same number, and the two must agree.
    ReadBuffer in = {data, length, 8};
    // Must be set before any call that can report an error. Later failures, including those raised
    // here through png_error, land in this branch, which frees whatever had been allocated by
    // then.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        freeDecodeWork(work);
        work->status = kDecodeError;
        return;
    }
    png_set_read_fn(png, &in, pngReadData);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_get_IHDR(png, info, &work->width, &work->height, &work->bitDepth, &work->colorType, nullptr, nullptr,
                 nullptr);

    if (work->bitDepth != 8 ||
        (work->colorType != PNG_COLOR_TYPE_RGB && work->colorType != PNG_COLOR_TYPE_RGBA)) {
        // Only 8-bit gray gets the message about grayscale; 16-bit gray, gray with alpha and
        // palette pictures count as a bad format.
        work->status =
            (work->colorType == PNG_COLOR_TYPE_GRAY && work->bitDepth == 8) ? kGrayscale : kBadFormat;
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    const size_t bytes = ImageObject::byteSize(work->width, work->height);
    // A byte size of 0 is taken as a refusal of the dimensions, and nothing has been allocated
    // yet.
    if (bytes == 0) {
        work->status = kTooLarge;
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }

    // libpng hands the rows over as B, G, R, A directly; a transparency chunk in an
    // RGB file is not turned into alpha, so such pictures stay opaque.
    png_set_bgr(png);
    // The filler goes after the colour bytes, so an RGB pixel becomes B, G, R, 0xFF and fills four
    // bytes like an RGBA one.
    if (work->colorType == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Guards the buffer below: rows are spaced width x 4 bytes apart, 400 for a width of 100, and
    // a longer row would run into the next.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(work->width) * 4u)
        png_error(png, "unexpected row size");

    // nothrow, because an exception must not leave this frame with the png structs still
    // allocated; a null result takes the same way out as a libpng error.
    work->pixels = new (std::nothrow) unsigned char[bytes];
    work->rows = new (std::nothrow) png_bytep[work->height];
    if (!work->pixels || !work->rows)
        png_error(png, "out of memory");
    for (png_uint_32 row = 0; row < work->height; ++row)
        work->rows[row] = work->pixels + static_cast<size_t>(row) * work->width * 4u;
    png_read_image(png, work->rows);
    // Reads the chunks after the pixels, so damage there can still fail a picture whose rows were
    // complete.
    png_read_end(png, nullptr);

    png_destroy_read_struct(&png, &info, nullptr);
    // The pixels stay allocated for decodeImage to pass on; only the row table is finished with.
    delete[] work->rows;
    work->rows = nullptr;
    work->status = kDecoded;
}

// Encodes BGRA rows as an 8-bit RGBA file into out; false on any libpng error.
bool encodePng(unsigned char* pixels, int width, int height, WriteBuffer* out, png_bytep* rows) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The row table and the output buffer belong to encodeImage, so only libpng's own structures
    // are freed after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, pngWriteData, pngWriteFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Frames of a video dump are written one after another while the demo waits:
    // the fastest deflate level makes a frame several times quicker to write for
    // files about a third larger.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Tells libpng that the rows arrive as B, G, R, A, so it swaps them to the RGBA order of the
    // file.
    png_set_bgr(png);
    for (int row = 0; row < height; ++row)
        rows[row] = pixels + static_cast<size_t>(row) * static_cast<size_t>(width) * 4u;
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void ImageCodecPNG::decodeImage(const unsigned char* data, unsigned int length, ImageObject& image) {
    // The length is tested first, as png_sig_cmp reads 8 bytes.
    if (length < 8 || !data || png_sig_cmp(data, 0, 8) != 0)
        throw Exception("[AM::loadPNG] Not a png-file! Header is wrong!");
    // Starts as an error, so only a decode that runs to its end reports success.
    DecodeWork work = {kDecodeError, 0, 0, 0, 0, nullptr, nullptr};
    decodePng(data, length, &work);
    switch (work.status) {
    case kDecoded:
        image.setData(static_cast<int>(work.width), static_cast<int>(work.height), work.pixels);
        return;
    case kNoPngStruct:
        throw Exception("[AM::loadPNG] Could not setup libpng (pngstruct)!");
    case kNoPngInfo:
        throw Exception("[AM::loadPNG] Could not setup libpng (pnginfo)!");
    case kGrayscale:
        throw Exception("[AM::loadPNG] No support for grayscale images yet");
    case kBadFormat:
        throw Exception("[AM::loadPNG] Bad color format of image (type %d, %d bits per channel)",
                        work.colorType, work.bitDepth);
    case kTooLarge:
        throw Exception("[AM::loadPNG] Picture too large (%u x %u pixels, at most %d per side)",
                        static_cast<unsigned>(work.width), static_cast<unsigned>(work.height),
                        ImageObject::kMaxSide);
    case kDecodeError:
        break;
    }
    throw Exception("[AM::loadPNG] Error when decoding png-file!");
}

bool ImageCodecPNG::encodeImage(unsigned char** data, size_t* length, ImageObject& image) {
    unsigned char* pixels = image.getWriteData();
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (!pixels || width <= 0 || height <= 0)
        return false;
    // Allocated here rather than in encodePng, so a jump there cannot lose it.
    png_bytep* rows = new (std::nothrow) png_bytep[height];
    if (!rows)
        return false;
    WriteBuffer out = {nullptr, 0, 0};
    bool encoded = encodePng(pixels, width, height, &out, rows);
    delete[] rows;
    // The encoded bytes move from realloc memory to a new[] block for the caller. On failure *data
    // and *length stay as they were.
    unsigned char* result = encoded ? new (std::nothrow) unsigned char[out.size ? out.size : 1] : nullptr;
    if (result) {
        memcpy(result, out.buffer, out.size);
        *data = result;
        *length = out.size;
    }
    free(out.buffer);
    return result != nullptr;
}

} // namespace AM
