/*
 * Unpacks a 1-bit font into one byte per glyph pixel and paints text, boxes, discs and single
 * points into an array of 32-bit pixels. The constructor loads the font first and then allocates
 * the canvas through resize, so a finished object can draw at once. The drawing methods index the
 * array as row times mWidth plus column, which is why the sizes and the array must change
 * together. Clipped calls also read mScrollY and the clip band, so a caller sets those before it
 * draws.
 */
#include "tn_hudbase.h"

#include "am.h"
#include "tn_exception.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Tolvenhark {

namespace {

const char* const kFontName = "tolvenhark.font";
// Four signature bytes, then one byte each for the glyph width and height.
const long kFontHeaderSize = 6;
const int kGlyphCount = 256;
const int kSpaceAdvance = 4;
// A glyph without a single set pixel still moves the pen, as far as a glyph whose
// ink stands in column 0 alone.
const int kBlankAdvance = 3;

} // namespace

HUDBase::HUDBase(AM::ArchiveManager& archives)
    : mWidth(0), mHeight(0), mData(nullptr), mDirty(true), mVisible(false), mClipTop(0), mClipBottom(0),
      mArchiveManager(&archives), mScrollY(0), mFontWidth(0), mFontHeight(0), mFontData(nullptr),
      mFontAdvance(nullptr) {
    loadFont();
    mWidth = 512;
    mHeight = 512;
    mDirty = true;
    mVisible = false;
    mScrollY = 0;
    try {
        resize(512, 512);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the font arrays are freed
        // here. mData needs nothing, as resize sets it to null before allocating.
        delete[] mFontData;
        delete[] mFontAdvance;
        throw;
    }
}

HUDBase::~HUDBase() {
    delete[] mData;
    delete[] mFontData;
    delete[] mFontAdvance;
}

void HUDBase::processEvents(Events& events) {
    if (events.count > 0)
        redraw();
}

// Negative sizes count as 0, and at least one pixel is allocated even for an empty canvas. The
// trailing parentheses on the allocation zero the pixels.
void HUDBase::resize(int width, int height) {
    delete[] mData;
    mData = nullptr;
    mHeight = std::max(height, 0);
    mClipBottom = mHeight;
    mWidth = std::max(width, 0);
    mClipTop = 0;
    const long count = static_cast<long>(mWidth) * mHeight;
    mData = new std::uint32_t[count > 0 ? count : 1]();
}

// Builds the glyphs and advances in local owners and replaces the members only at the end, so a
// failure at any check leaves the previous font in place.
void HUDBase::loadFont() {
    AM::ArchiveManager::File file = mArchiveManager->readFile(kFontName, -1);
    if (file.isNull() && !mArchiveManager->getError().empty())
        throw Exception("[Tolvenhark] Could not read '%s': %s", kFontName,
                        mArchiveManager->getError().c_str());
    if (file.isNull())
        throw Exception("[Tolvenhark] Could not find '%s'!", kFontName);
    const unsigned char* data = file->data;
    // Missing data counts as zero bytes, so the header check below rejects it before anything is
    // dereferenced.
    const long length = data ? file->length : 0;
    if (length < kFontHeaderSize)
        throw Exception("[Tolvenhark] Font '%s' is cut short: %ld bytes, where its header alone takes %ld",
                        kFontName, length, kFontHeaderSize);
    if (std::memcmp(data, "YBF!", 4) != 0)
        throw Exception("Font not an Yelvaran Binary Font -!-\n");
    const int width = data[4];
    const int height = data[5];
    if (width == 0 || height == 0)
        throw Exception("[Tolvenhark] Font '%s' has glyphs of %d x %d pixels; both sides must be at least 1",
                        kFontName, width, height);
    // For 8 x 12 glyphs this is 256 * 96 = 24576 pixels, or 3072 bytes of bitmap, and the file
    // needs at least 3078 bytes.
    const long pixelCount = static_cast<long>(kGlyphCount) * width * height;
    const long bitmapBytes = pixelCount / 8; // 256 is a multiple of 8, so the stream ends on a byte
    if (length - kFontHeaderSize < bitmapBytes)
        throw Exception("[Tolvenhark] Font '%s' is cut short: %ld bytes, where %d x %d glyphs need %ld",
                        kFontName, length, width, height, kFontHeaderSize + bitmapBytes);

    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[pixelCount]);
    const unsigned char* bits = data + kFontHeaderSize;
    // Bits are read from the most significant down and run on across rows and glyphs without
    // padding: pixel 10 is byte 1 shifted right by 5.
    for (long n = 0; n < pixelCount; ++n)
        pixels[n] = (bits[n / 8] >> (7 - n % 8)) & 1;

    std::unique_ptr<std::uint8_t[]> advances(new std::uint8_t[kGlyphCount]);
    for (int g = 0; g < kGlyphCount; ++g) {
        int last = -1;
        const std::uint8_t* glyph = pixels.get() + static_cast<long>(g) * width * height;
        // Finds the rightmost inked column. Each row is searched only beyond the best column so
        // far, so last can only grow.
        for (int r = 0; r < height; ++r)
            for (int c = last + 1; c < width; ++c)
                if (glyph[r * width + c])
                    last = c;
        // Leaves two blank columns after the ink: a glyph whose last ink is in column 4 advances
        // the pen by 7.
        advances[g] = static_cast<std::uint8_t>(last < 0 ? kBlankAdvance : last + 3);
    }
    // Must follow the loop, which has just stored a measured advance for the space as well.
    advances[' '] = kSpaceAdvance;

    delete[] mFontData;
    delete[] mFontAdvance;
    mFontWidth = static_cast<std::uint8_t>(width);
    mFontHeight = static_cast<std::uint8_t>(height);
    mFontData = pixels.release();
    mFontAdvance = advances.release();
}

unsigned long HUDBase::gradient(unsigned long from, unsigned long to, float f) {
    unsigned long result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        // The clamp keeps an f outside 0 to 1 from spilling into neighbouring bytes. The later
        // cast truncates: halfway from 0 to 255 is 127.5 and gives 127.
        const float mixed = std::min(std::max(a * (1.0f - f) + b * f, 0.0f), 255.0f);
        result |= static_cast<unsigned long>(mixed) << shift;
    }
    return result;
}

void HUDBase::drawPixel(int x, int y, unsigned long colour, bool clip) {
    if (clip) {
        y -= mScrollY;
        if (y < mClipTop || y >= mClipBottom)
            return;
    }
    if (insideCanvas(x, y))
        pixelAt(x, y) |= static_cast<std::uint32_t>(colour);
}

void HUDBase::drawBox(int x, int y, int width, int height, unsigned long colour, bool clip) {
    if (width < 1 || height < 1)
        return;
    long top = y;
    long bottom = static_cast<long>(y) + height;
    if (clip) {
        top -= mScrollY;
        bottom -= mScrollY;
        top = std::max<long>(top, mClipTop);
        bottom = std::min<long>(bottom, mClipBottom);
    }
    // Edges are cut rather than moved: y = -5 with height 10 leaves rows 0 to 4. A box wholly
    // above or below ends with top >= bottom and the loop does not run.
    top = std::max<long>(top, 0);
    bottom = std::min<long>(bottom, mHeight);
    const long left = std::max<long>(x, 0);
    const long right = std::min<long>(static_cast<long>(x) + width, mWidth);
    const std::uint32_t value = static_cast<std::uint32_t>(colour);
    // Beside the canvas right can be less than left; taking the larger makes the range empty
    // instead of backwards.
    for (long row = top; row < bottom; ++row)
        std::fill(mData + row * mWidth + left, mData + row * mWidth + std::max(left, right), value);
}

void HUDBase::drawCircle(int x, int y, int diameter, unsigned long colour, bool) {
    // Odd diameters round down and a diameter of 1 draws nothing. The distance test is strict, so
    // offset -r is left out too: diameter 8 covers offsets -3 to 3, seven pixels.
    const int r = diameter / 2;
    if (r <= 0)
        return;
    const float radius = static_cast<float>(r);
    for (int dy = -r; dy < r; ++dy) {
        for (int dx = -r; dx < r; ++dx) {
            const float fx = dx / radius;
            const float fy = dy / radius;
            const float d = std::sqrt(fx * fx + fy * fy);
            const long px = static_cast<long>(x) + dx;
            const long py = static_cast<long>(y) + dy;
            if (d < 1.0f && px >= 0 && py >= 0 && px < mWidth && py < mHeight)
                mData[py * mWidth + px] = static_cast<std::uint32_t>(colour);
        }
    }
}

int HUDBase::drawText(std::string text, int x, int y, unsigned long colour, int maxWidth, bool clip) {
    const int w = mFontWidth;
    const int h = mFontHeight;
    // A line that fails this test returns 0 rather than its width, so a caller cannot measure text
    // that is scrolled out of the band.
    if (clip) {
        y -= mScrollY;
        // The whole line must fit: its top row may stand one row above the band,
        // its bottom row must stay one row clear of the band's last.
        if (y + h >= mClipBottom || y < mClipTop - 1)
            return 0;
    }
    const std::uint32_t value = static_cast<std::uint32_t>(colour);
    int pen = 0;
    // Reading the bytes as unsigned keeps codes from 128 up as valid indexes into the 256 glyphs.
    for (unsigned char code : text) {
        const std::uint8_t* glyph = mFontData + static_cast<long>(code) * w * h;
        for (int r = 0; r < h; ++r) {
            const long py = static_cast<long>(y) + r;
            if (py < 0 || py >= mHeight)
                continue;
            for (int c = 0; c < w; ++c) {
                if (!glyph[r * w + c])
                    continue;
                // The limit cuts single pixels, so a glyph may be drawn in part, and the pen still
                // advances over the rest.
                if (maxWidth != 0 && pen + c >= maxWidth)
                    continue;
                const long px = static_cast<long>(x) + pen + c;
                if (px >= 0 && px < mWidth)
                    mData[py * mWidth + px] = value;
            }
        }
        pen += mFontAdvance[code];
    }
    return pen;
}

std::string HUDBase::format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real pass. An empty result or a formatting error gives an empty string.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string result;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        result.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return result;
}

} // namespace Tolvenhark
