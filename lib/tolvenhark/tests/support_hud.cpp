/*
 * Prepares the files a HUD test reads and checks the pixels it draws. Assets makes an empty
 * folder, writes a font and usually a logo into it, and then hands the folder to its archive
 * manager, from which the test builds its HUD. After drawing, canvasImage unpacks the canvas into
 * image bytes, which are either written as a PNG or compared with a stored golden. Failures are
 * reported through GoogleTest; an ASSERT in a helper leaves only that helper, so the calling code
 * carries on.
 */
#include "support_hud.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <filesystem>
#include <algorithm>

namespace hudtest {

namespace {

// This points into the source tree, so updating goldens changes source files and not build output.
// The final slash is needed because file names are appended directly in messages.
const char* const kGoldenFolder = YD_SOURCE_DIR "/lib/tolvenhark/tests/golden/";

// False means that the file could not be opened. An empty file counts as read and leaves bytes
// empty.
bool readBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

AM::Image canvasImage(const Tolvenhark::HUDBase& canvas) {
    AM::Image image(new AM::ImageObject());
    image->resize(canvas.mWidth, canvas.mHeight);
    unsigned char* out = image->getWriteData();
    // The width is widened before the multiplication, so the product is computed as a long.
    for (long i = 0; i < static_cast<long>(canvas.mWidth) * canvas.mHeight; ++i) {
        const std::uint32_t p = canvas.mData[i];
        // Bytes are stored from the lowest to the highest: 0xAA660000 becomes 00 00 66 AA, with
        // alpha fourth. Shifting keeps this order the same on any host, and writeLogo has to use
        // the same one.
        out[i * 4 + 0] = p & 0xFF;
        out[i * 4 + 1] = (p >> 8) & 0xFF;
        out[i * 4 + 2] = (p >> 16) & 0xFF;
        out[i * 4 + 3] = (p >> 24) & 0xFF;
    }
    return image;
}

bool writeImageTo(const std::string& folder, const std::string& file, AM::Image& image) {
    AM::ArchiveManager archives;
    // The new manager holds just this folder, and nothing is written if adding it fails.
    return archives.addArchive(folder) >= 0 && archives.writeImage(file, image);
}

} // namespace

std::string makeFolder(const std::string& name) {
    // CTest runs every test in a process of its own and in parallel: the folder is
    // the test's own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test GoogleTest has no test info, and the folder name then has no owner
    // part.
    const std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() + "_" : "";
    const std::string folder = std::string(YD_OUTPUT_DIR) + "/hud_" + owner + name + "/";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // create_directories also returns false when the folder already exists, so a failed removal is
    // reported here too and old files do not go unnoticed. ADD_FAILURE is used because ASSERT
    // cannot appear in a function that returns a value.
    if (!std::filesystem::create_directories(folder, error))
        ADD_FAILURE() << "cannot create " << folder << ": " << error.message();
    return folder;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open is not good either, so this one check covers opening and
    // writing.
    ASSERT_TRUE(out.good()) << path;
}

std::vector<unsigned char> packFont(int w, int h, const std::function<bool(int, int, int)>& pixel) {
    std::vector<unsigned char> bytes = {
        'Y', 'B', 'F', '!', static_cast<unsigned char>(w), static_cast<unsigned char>(h)};
    // 256 glyphs of w * h bits take 32 * w * h bytes after the 6-byte header; a 6 x 8 font is 1542
    // bytes long. Both sizes must fit in one byte.
    bytes.resize(6 + 32 * w * h, 0);
    // Counts pixels across the whole font, clear ones included, with no padding between rows or
    // glyphs. The first pixel of a byte is its top bit: in a 6 x 8 font, glyph 65, row 1, column 2
    // is n = 3128, which is bit 0x80 of byte 6 + 391.
    long n = 0;
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c, ++n)
                if (pixel(g, r, c))
                    bytes[6 + n / 8] |= static_cast<unsigned char>(0x80 >> (n % 8));
    return bytes;
}

std::vector<unsigned char> blockFont() {
    return packFont(6, 8, [](int g, int r, int c) {
        if (g <= 32 || g == 127)
            return false;
        // Must come before the frame test, or rows 0 and 7 would also fill these columns.
        if (c == 4 || c == 5)
            return false; // two clear columns: the advance is 4 + 2 whatever the code
        if (r == 0 || r == 7 || c == 0 || c == 3)
            return r != 7 || c != 3; // a frame with its bottom-right corner open
        // rows 1 to 6, columns 1 and 2: the code's low 12 bits
        const int bit = (r - 1) * 2 + (c - 1);
        // Code 65 has bits 0 and 6 set, which gives column 1 in rows 1 and 4. Codes stay below
        // 256, so rows 5 and 6 are clear inside the frame.
        return ((g >> bit) & 1) != 0;
    });
}

void writeLogo(const std::string& folder, int w, int h,
               const std::function<std::uint32_t(int, int)>& colour) {
    AM::Image image(new AM::ImageObject());
    image->resize(w, h);
    unsigned char* out = image->getWriteData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = colour(x, y);
            unsigned char* q = out + (static_cast<long>(y) * w + x) * 4;
            q[0] = p & 0xFF;
            q[1] = (p >> 8) & 0xFF;
            q[2] = (p >> 16) & 0xFF;
            q[3] = (p >> 24) & 0xFF;
        }
    ASSERT_TRUE(writeImageTo(folder, "tolvenhark_logo.png", image));
}

Assets::Assets(const std::string& name, const std::vector<unsigned char>& font, int logoWidth, int logoHeight)
    : folder(makeFolder(name)) {
    writeBytes(folder + "tolvenhark.font", font);
    // A width or height of 0 gives a folder without a logo.
    if (logoWidth > 0 && logoHeight > 0)
        writeLogo(folder, logoWidth, logoHeight, [](int x, int y) {
            // Red follows x, green follows y and alpha is 0: pixel (10, 5) is 0x00143C60. At the
            // default 120 x 20 neither product passes 255, so no two pixels are alike and a
            // shifted or cropped logo shows.
            return 0x00000000u | static_cast<std::uint32_t>((x * 2) & 0xFF) << 16 |
                   static_cast<std::uint32_t>((y * 12) & 0xFF) << 8 | 0x60u;
        });
    archives.addArchive(folder);
}

Assets::Assets(const std::string& name, Generated) : folder(makeFolder(name)) {
    const std::string generatedFolder = std::string(YD_OUTPUT_DIR) + "/../generated/";
    std::vector<unsigned char> font;
    std::vector<unsigned char> logo;
    // Both files must be readable; if either is missing, both are replaced, so a build font is
    // never paired with the plain logo. The files are copied, which leaves the build's own
    // untouched.
    if (readBytes(generatedFolder + "tolvenhark.font", font) &&
        readBytes(generatedFolder + "tolvenhark_logo.png", logo)) {
        writeBytes(folder + "tolvenhark.font", font);
        writeBytes(folder + "tolvenhark_logo.png", logo);
        fromBuild = true;
    } else {
        writeBytes(folder + "tolvenhark.font", blockFont());
        writeLogo(folder, 120, 20, [](int, int) { return 0xFF886622u; });
    }
    archives.addArchive(folder);
}

bool writeCanvas(const Tolvenhark::HUDBase& canvas, const std::string& name) {
    AM::Image image = canvasImage(canvas);
    return writeImageTo(std::string(YD_OUTPUT_DIR) + "/", name + ".png", image);
}

void expectMatchesGolden(const Tolvenhark::HUDBase& canvas, const std::string& name) {
    const std::string file = name + ".png";
    AM::Image actual = canvasImage(canvas);
    const char* update = std::getenv("YD_UPDATE_GOLDENS");
    // Only the exact value 1 rewrites the golden; any other value compares as usual. In this mode
    // nothing is compared, so the test passes once the file is written.
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(writeImageTo(kGoldenFolder, file, actual));
        return;
    }
    AM::ArchiveManager goldens;
    goldens.addArchive(kGoldenFolder);
    // Looked up before decoding so that a missing golden gets its own message, and the actual
    // picture is saved for viewing.
    if (goldens.readFile(file, -1).isNull()) {
        writeImageTo(std::string(YD_OUTPUT_DIR) + "/", name + ".actual.png", actual);
        FAIL() << "golden " << kGoldenFolder << file << " is missing (YD_UPDATE_GOLDENS=1 makes it)";
    }
    AM::Image golden = goldens.loadImage(file, -1, true);
    // The loop below walks both images by the canvas size, so a golden of another size has to stop
    // the test here.
    ASSERT_EQ(golden->getWidth(), canvas.mWidth);
    ASSERT_EQ(golden->getHeight(), canvas.mHeight);
    const unsigned char* a = actual->getData();
    const unsigned char* g = golden->getData();
    const long bytes = static_cast<long>(canvas.mWidth) * canvas.mHeight * 4;
    int worst = 0;
    double total = 0.0;
    AM::Image diff(new AM::ImageObject());
    diff->resize(canvas.mWidth, canvas.mHeight);
    unsigned char* d = diff->getWriteData();
    for (long i = 0; i < bytes; ++i) {
        const int delta = std::abs(static_cast<int>(a[i]) - static_cast<int>(g[i]));
        worst = std::max(worst, delta);
        total += delta;
        // Differences are enlarged four times and capped, so 10 shows as 40 and 64 or more as 255.
        // Alpha is set opaque to keep the picture visible; an alpha difference still counts in
        // worst but cannot be seen in it.
        d[i] = (i % 4 == 3) ? 255 : static_cast<unsigned char>(std::min(255, delta * 4));
    }
    const double mean = total / static_cast<double>(bytes);
    // The limit is 0, so one channel off by a single step is enough to save both pictures and
    // fail.
    if (worst > kGoldenMaxDifference) {
        writeImageTo(std::string(YD_OUTPUT_DIR) + "/", name + ".actual.png", actual);
        writeImageTo(std::string(YD_OUTPUT_DIR) + "/", name + ".diff.png", diff);
    }
    EXPECT_LE(worst, kGoldenMaxDifference) << name << ": mean difference " << mean << "; see "
                                           << YD_OUTPUT_DIR << "/" << name << ".actual.png and .diff.png";
}

std::uint32_t pixel(const Tolvenhark::HUDBase& canvas, int x, int y) {
    // Rows are stored one after another from the top. There is no range check, so x and y must lie
    // on the canvas.
    return canvas.mData[static_cast<long>(y) * canvas.mWidth + x];
}

int countColour(const Tolvenhark::HUDBase& canvas, int x, int y, int w, int h, std::uint32_t colour) {
    int count = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            if (col >= 0 && row >= 0 && col < canvas.mWidth && row < canvas.mHeight &&
                pixel(canvas, col, row) == colour)
                ++count;
    return count;
}

} // namespace hudtest
