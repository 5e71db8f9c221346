/*
 * Builds the fixtures for the tests and cleans up after them. Each ScratchDir owns a fresh
 * directory, and the byte helpers read and write whole files in it. PNG fixtures are made in
 * memory by libpng, while JPEG fixtures go through the scratch directory and the external cjpeg
 * program. Failures while building a fixture are thrown as std::runtime_error, which messageOf
 * does not catch, so they cannot pass for an AM::Exception under test.
 */
#include "support_am.h"

#include "am_exception.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>

namespace amtest {

ScratchDir::ScratchDir() {
    std::string pattern = std::string(YD_OUTPUT_DIR) + "/am_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    mPath = std::string(buffer.data()) + "/";
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Owner rights are restored first, since a directory without them could not be emptied. Errors
    // are ignored because a destructor must not throw.
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(mPath, ignored);
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, Bytes(text.begin(), text.end()));
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators pass every byte on, including white space.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Returns the exit code of the command, or -1 when it did not end normally, for example through a
// signal.
int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes one shell word. A single quote inside closes the quoting, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {
// libpng hands over the file piece by piece; the target is the Bytes object given to
// png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered, but the function is needed: without one libpng falls back to its own flush,
// which takes the pointer for a FILE.
void flushPng(png_structp) {}
} // namespace

Bytes makePng(int width, int height, int colorType, int bitDepth, const Bytes& samples, bool interlaced,
              bool withTrns) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng jumps back to this point on failure, so it has to be set
    // before the calls below.
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng failed to write a fixture");
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 2);
    // All zero, which names black as the transparent colour of an RGB picture.
    png_color_16 transparent = {};
    if (withTrns)
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    png_write_info(png, info);
    // Rows are padded to whole bytes: 5 pixels at 4 bits are 20 bits and take 3 bytes, so 3 rows
    // need 9.
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (samples.size() < rowBytes * height)
        throw std::runtime_error("fixture samples too short");
    std::vector<png_bytep> rows(height);
    for (int r = 0; r < height; ++r)
        rows[r] = const_cast<png_bytep>(samples.data() + rowBytes * r);
    // For an interlaced file libpng goes over the rows once per pass, so all row pointers must be
    // ready.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes makeJpeg(const ScratchDir& dir, int width, int height, int channels, const Bytes& samples,
               const std::string& options) {
    // The picture is handed over as a binary PNM: P6 for colour, P5 for grey. A 33 x 17 colour
    // picture starts with P6, then 33 17, then the maximum value 255, each on its own line.
    std::string header =
        (channels == 3 ? "P6\n" : "P5\n") + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes image(header.begin(), header.end());
    image.insert(image.end(), samples.begin(), samples.end());
    const std::string input = dir / "fixture.pnm";
    const std::string output = dir / "fixture.jpg";
    writeBytes(input, image);
    if (run("cjpeg " + options + " -outfile " + quote(output) + " " + quote(input)) != 0)
        throw std::runtime_error("cjpeg failed (is libjpeg-turbo-progs installed?)");
    return readBytes(output);
}

// Exceptions of other types pass through to the test framework. The final text makes a missing
// exception readable in a failed comparison.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AM::Exception& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

} // namespace amtest
