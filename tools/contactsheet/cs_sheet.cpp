/*
 * Builds one picture from a list of frames. The grid is sized from the first frame and the layout,
 * then each frame is shrunk by box averaging and its rows are copied into the cell its index
 * gives. Every picture made here starts out opaque black, so gaps and unfilled cells need no
 * drawing. Source alpha does not enter the averages, so the result stays opaque.
 */
#include "cs_sheet.h"

#include <algorithm>

namespace ContactSheet {
namespace {

AM::Image blank(int width, int height) {
    AM::ImageObject* object = new AM::ImageObject();
    object->resize(width, height);
    unsigned char* p = object->getWriteData();
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 0;
        p[i * 4 + 3] = 255;
    }
    return AM::Image(object);
}

// The source range [first, last) that destination index i of n covers in size.
void span(int i, int n, int size, int& first, int& last) {
    // Shrinking 800 to 200 gives index 100 the range [400, 404), and neighbouring ranges meet
    // without a gap. When enlarging, the max below keeps one source pixel in the range, so the
    // average never divides by zero.
    first = static_cast<int>(static_cast<long long>(i) * size / n);
    last = std::max(first + 1, static_cast<int>(static_cast<long long>(i + 1) * size / n));
}

} // namespace

AM::Image shrink(const AM::Image& frame, int width) {
    const int sw = frame->getWidth(), sh = frame->getHeight();
    const int height = std::max(1, static_cast<int>(static_cast<long long>(sh) * width / sw));
    AM::Image thumb = blank(width, height);
    const unsigned char* s = frame->getData();
    unsigned char* d = thumb->getWriteData();
    for (int y = 0; y < height; ++y) {
        int y0, y1;
        span(y, height, sh, y0, y1);
        for (int x = 0; x < width; ++x) {
            int x0, x1;
            span(x, width, sw, x0, x1);
            unsigned long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += s[(static_cast<size_t>(sy) * sw + sx) * 4 + c];
            // Half the count is added before dividing to round to nearest: one 255 among four
            // pixels gives (255 + 2) / 4 = 64.
            const unsigned long count = static_cast<unsigned long>(y1 - y0) * (x1 - x0);
            unsigned char* px = d + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned char>((sum[c] + count / 2) / count);
        }
    }
    return thumb;
}

AM::Image tile(const std::vector<AM::Image>& frames, const Layout& layout) {
    if (frames.empty())
        return AM::Image();
    const int thumbHeight = std::max(1, frames[0]->getHeight() * layout.thumbWidth / frames[0]->getWidth());
    const int count = static_cast<int>(frames.size());
    // Rounds up, so 5 frames in 2 columns take 3 rows.
    const int rows = (count + layout.columns - 1) / layout.columns;
    const int columns = std::min(count, layout.columns);
    const int width = columns * (layout.thumbWidth + layout.gap) + layout.gap;
    const int height = rows * (thumbHeight + layout.gap) + layout.gap;
    AM::Image sheet = blank(width, height);
    unsigned char* d = sheet->getWriteData();
    for (int i = 0; i < count; ++i) {
        AM::Image thumb = shrink(frames[i], layout.thumbWidth);
        const int left = layout.gap + (i % layout.columns) * (layout.thumbWidth + layout.gap);
        const int top = layout.gap + (i / layout.columns) * (thumbHeight + layout.gap);
        // A frame taller in proportion than the first is cut at the bottom of its cell; a shorter
        // one leaves black below.
        const int h = std::min(thumbHeight, thumb->getHeight());
        for (int y = 0; y < h; ++y)
            std::copy_n(thumb->getData() + static_cast<size_t>(y) * layout.thumbWidth * 4,
                        layout.thumbWidth * 4, d + (static_cast<size_t>(top + y) * width + left) * 4);
    }
    return sheet;
}

} // namespace ContactSheet
