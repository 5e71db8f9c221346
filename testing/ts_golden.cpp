/*
 * Compares a rendered picture with a stored PNG and accepts it when the differences stay within a
 * tolerance. Control starts in matchesGoldenIn, which either writes the picture as the new golden,
 * when the environment asks for it, or reads the golden, checks its size and passes both to
 * compareImages. When the golden can't be read or doesn't match, the picture goes to the output
 * directory, joined by a difference image if the pixels were compared. Pixel buffers hold four
 * bytes per pixel in the order B, G, R, A, without padding between rows.
 */
#include "ts_golden.h"

#include "ts_gltest.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace TestSupport {

// Both buffers must hold width * height * 4 bytes. Alpha counts like a colour channel in all three
// results. A null diffImage skips the difference picture.
Difference compareImages(const unsigned char* a, const unsigned char* b, int width, int height,
                         std::vector<unsigned char>* diffImage) {
    Difference result;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (diffImage)
        diffImage->assign(pixels * 4, 0);
    double sum = 0.0;
    for (size_t i = 0; i < pixels; ++i) {
        int pixelMax = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(static_cast<int>(a[i * 4 + c]) - static_cast<int>(b[i * 4 + c]));
            sum += d;
            if (d > pixelMax)
                pixelMax = d;
            // Differences are multiplied by 8 to make small ones visible: 5 shows as 40, and from
            // 32 on the value is held at 255.
            if (diffImage && c < 3)
                (*diffImage)[i * 4 + c] = static_cast<unsigned char>(d * 8 > 255 ? 255 : d * 8);
        }
        if (diffImage) {
            // A difference in alpha alone still shows, as grey.
            const int alpha = std::abs(static_cast<int>(a[i * 4 + 3]) - static_cast<int>(b[i * 4 + 3]));
            // Fills only the colour channels that are still 0, so a colour difference already
            // drawn is not overwritten.
            for (int c = 0; c < 3 && alpha > 0; ++c)
                if ((*diffImage)[i * 4 + c] == 0)
                    (*diffImage)[i * 4 + c] = static_cast<unsigned char>(alpha * 8 > 255 ? 255 : alpha * 8);
            (*diffImage)[i * 4 + 3] = 255;
        }
        if (pixelMax > 0)
            ++result.differingPixels;
        if (pixelMax > result.maxDifference)
            result.maxDifference = pixelMax;
    }
    // The mean is taken over channels, not pixels: in a picture of 100 pixels, one channel off by
    // 40 gives 40 / 400 = 0.1. An empty picture gives 0 instead of a division by zero.
    result.meanDifference = pixels ? sum / static_cast<double>(pixels * 4) : 0.0;
    return result;
}

// On success the pixels and the size are set; on failure error receives libpng's message and width
// and height keep their values.
bool readPng(const std::string& path, std::vector<unsigned char>& bgra, int& width, int& height,
             std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format. libpng
    // converts other colour types to it while reading.
    image.format = PNG_FORMAT_BGRA;
    bgra.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// Writes to a temporary file beside the target and renames it when complete, so a failed write
// leaves an existing picture as it was.
bool writePng(const std::string& path, const unsigned char* bgra, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    const std::string temporary = path + ".tmp";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, bgra, 0, nullptr)) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Only the exact value 1 turns updating on; an unset variable or a word such as true does not.
bool updatingGoldens() {
    const char* update = std::getenv("YD_UPDATE_GOLDENS");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

::testing::AssertionResult matchesGoldenIn(const AM::Image& actual, const std::string& goldenDir,
                                           const std::string& name, const Tolerance& tolerance,
                                           const std::string& outputDir) {
    if (actual.isNull() || actual->getData() == nullptr)
        return ::testing::AssertionFailure() << "no picture to compare with golden '" << name << "'";
    const int width = actual->getWidth();
    const int height = actual->getHeight();
    const unsigned char* pixels = actual->getData();
    const std::string goldenPath = goldenDir + "/" + name + ".png";
    const std::string actualPath = outputDir + "/" + name + ".actual.png";
    const std::string diffPath = outputDir + "/" + name + ".diff.png";
    const std::string renderer = rendererString();

    // In this mode nothing is compared: the old golden is replaced and the check succeeds whatever
    // the picture shows.
    if (updatingGoldens()) {
        if (!writePng(goldenPath, pixels, width, height))
            return ::testing::AssertionFailure() << "could not write golden " << goldenPath;
        std::printf("golden written: %s (renderer '%s')\n", goldenPath.c_str(), renderer.c_str());
        return ::testing::AssertionSuccess();
    }

    std::vector<unsigned char> golden;
    int goldenWidth = 0;
    int goldenHeight = 0;
    std::string error;
    if (!readPng(goldenPath, golden, goldenWidth, goldenHeight, error)) {
        writePng(actualPath, pixels, width, height);
        return ::testing::AssertionFailure()
               << "golden " << goldenPath << " is missing or unreadable (" << error << "); the picture is in "
               << actualPath << "; make goldens with YD_UPDATE_GOLDENS=1";
    }
    // compareImages walks both buffers with a single size, so unequal sizes must end here or it
    // would read past the smaller one.
    if (goldenWidth != width || goldenHeight != height) {
        writePng(actualPath, pixels, width, height);
        return ::testing::AssertionFailure()
               << "golden " << goldenPath << " is " << goldenWidth << " x " << goldenHeight
               << ", the picture " << width << " x " << height << "; the picture is in " << actualPath;
    }

    std::vector<unsigned char> diff;
    const Difference d = compareImages(pixels, golden.data(), width, height, &diff);
    // Both limits are inclusive and both must hold. With limits of 8 and 0.5, a maximum of 8 and a
    // mean of 0.4 pass, but a single channel off by 9 fails however low the mean is.
    if (d.maxDifference <= tolerance.maxDifference && d.meanDifference <= tolerance.meanDifference)
        return ::testing::AssertionSuccess();

    writePng(actualPath, pixels, width, height);
    writePng(diffPath, diff.data(), width, height);
    return ::testing::AssertionFailure()
           << "picture differs from golden " << goldenPath << ": max channel difference " << d.maxDifference
           << " (allowed " << tolerance.maxDifference << "), mean " << d.meanDifference << " (allowed "
           << tolerance.meanDifference << "), " << d.differingPixels << " pixels differ; renderer '"
           << renderer << "'; see " << actualPath << " and " << diffPath;
}

} // namespace TestSupport
