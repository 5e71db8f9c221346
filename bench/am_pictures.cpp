// Decoding a 1024 x 1024 PNG and JPEG through the picture registry beside the same
// decode with the bare library into RGBA rows. The figure that matters is the
// registry's time over the bare time (goal: under 1.10).
#include "am.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One synthetic picture is encoded in memory as a PNG and as a JPEG, and each is then decoded in
// two ways: through AM::ImageManager and by direct calls to libpng or libjpeg. Both ways of a pair
// read the same static bytes, fetched before the timed loop starts, so encoding stays out of the
// figures. Each benchmark reports its rate in decoded RGBA bytes, not compressed ones, which lets
// the two sides be compared directly.
const int kSide = 1024;
typedef std::vector<unsigned char> Bytes;

// A photograph-like picture: smooth gradients with some noise.
Bytes makeRgb() {
    Bytes rgb(static_cast<size_t>(kSide) * kSide * 3);
    // The fixed seed gives the same picture in every run, so the compressed sizes and the decoding
    // work stay the same.
    unsigned seed = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1103515245u + 12345u;
            unsigned char* p = &rgb[(static_cast<size_t>(y) * kSide + x) * 3];
            // The top four bits of the seed add noise of 0 to 15 to the gradient. The mask wraps
            // the sum: at x = 1020 with noise 15, 255 + 15 = 270 becomes 14. Green gets noise of 0
            // to 7, blue gets none.
            p[0] = static_cast<unsigned char>((x / 4 + (seed >> 28)) & 0xFF);
            p[1] = static_cast<unsigned char>((y / 4 + (seed >> 29)) & 0xFF);
            p[2] = static_cast<unsigned char>(((x + y) / 8) & 0xFF);
        }
    return rgb;
}

// libpng calls this for each piece of output, in file order. The io pointer is the vector handed
// to png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

const Bytes& pngFile() {
    static Bytes file = [] {
        Bytes rgb = makeRgb(), out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, appendPng, nullptr);
        // The file holds three channels and no alpha, so a decoder has to add the fourth byte of
        // each pixel itself.
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSide; ++y)
            png_write_row(png, &rgb[static_cast<size_t>(y) * kSide * 3]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}

const Bytes& jpegFile() {
    static Bytes file = [] {
        Bytes rgb = makeRgb();
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        // The error manager has to be in place before jpeg_create_compress, which may already
        // report through it.
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // Starting from a null buffer and size 0, libjpeg allocates the memory itself and grows it
        // as needed. Both variables hold their final values only after jpeg_finish_compress.
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kSide;
        cinfo.image_height = kSide;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so that is set first. The quality comes
        // afterwards, because the defaults would overwrite its tables.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop.
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * kSide * 3];
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        // The output buffer belongs to the caller and outlives jpeg_destroy_compress, so it is
        // copied and then released with free.
        Bytes out(buffer, buffer + size);
        free(buffer);
        return out;
    }();
    return file;
}

AM::File asFile(const std::string& name, const Bytes& bytes) {
    return AM::makeFile(name, bytes.data(), bytes.size());
}

void throughRegistry(benchmark::State& state, const std::string& name, const Bytes& bytes) {
    // The registry and the file are made once, outside the timed loop. Every iteration asks the
    // same registry for the same name.
    AM::ImageManager registry;
    AM::File file = asFile(name, bytes);
    for (auto _ : state) {
        AM::Image image = registry.loadImage(name, file, true);
        benchmark::DoNotOptimize(image->getData());
    }
    // Four bytes a pixel, 4,194,304 an iteration, the same count as in the bare decodes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_PngLoadImage(benchmark::State& state) {
    throughRegistry(state, "bench.png", pngFile());
}

// The read position in a PNG held in memory. libpng keeps a pointer to it, so it must live until
// reading ends.
struct Reader {
    const Bytes* bytes;
    size_t at;
};
void readPng(png_structp png, png_bytep data, png_size_t length) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Each request continues where the last one stopped: the 8 signature bytes move at from 0 to
    // 8.
    memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
}

void BM_PngBareLibpngRgba(benchmark::State& state) {
    const Bytes& bytes = pngFile();
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Reader reader = {&bytes, 0};
        png_set_read_fn(png, &reader, readPng);
        png_read_info(png, info);
        // Adds an opaque alpha byte after each RGB triple. It must be set before
        // png_read_update_info, which works out the new row size: 4096 bytes instead of 3072,
        // matching the row pointers below.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        // Allocated inside the loop, so the cost of fresh pixel memory counts towards the bare
        // time.
        std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 4);
        std::vector<png_bytep> rows(kSide);
        for (int y = 0; y < kSide; ++y)
            rows[y] = &pixels[static_cast<size_t>(y) * kSide * 4];
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_JpegLoadImage(benchmark::State& state) {
    throughRegistry(state, "bench.jpg", jpegFile());
}

void BM_JpegBareLibjpegRgba(benchmark::State& state) {
    const Bytes& bytes = jpegFile();
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        // jpeg_read_header picks a default output space, so this has to follow it, and
        // jpeg_start_decompress fixes the choice. JCS_EXT_RGBA is a libjpeg-turbo extension that
        // writes four bytes a pixel.
        cinfo.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&cinfo);
        std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 4);
        // jpeg_read_scanlines moves output_scanline on. All rows must be read before
        // jpeg_finish_decompress.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = &pixels[static_cast<size_t>(cinfo.output_scanline) * kSide * 4];
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

} // namespace

BENCHMARK(BM_PngLoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngBareLibpngRgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBareLibjpegRgba)->Unit(benchmark::kMillisecond);
