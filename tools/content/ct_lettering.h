#pragma once
// Lettering for the demo's pictures of text: coverage masks, and glyphs drawn into
// them from the DejaVu fonts (Debian's fonts-dejavu-core) through FreeType.
#include "am.h"

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Content {

// Coverage from 0 to 1 per pixel, row 0 at the top; outside reads as 0.
struct Mask {
    Mask(int w = 0, int h = 0) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}

    float at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? values[static_cast<size_t>(y) * width + x]
                                                           : 0.0f;
    }
    // Adds v, saturating at 1; outside does nothing.
    void add(int x, int y, float v);
    // Every value scaled by factor, then clamped to [0, 1].
    void scale(float factor);
    // The mask blurred by a Gaussian of the radius (its standard deviation is half of it).
    Mask blurred(int radius) const;
    // Each pixel the largest value within the radius (a square).
    Mask grown(int radius) const;

    int width;
    int height;
    std::vector<float> values;
};

// A picture of the mask's size, filled by paint(x, y, bgra) for every pixel.
template <class Paint> AM::Image paintImage(int width, int height, Paint paint) {
    AM::Image image(new AM::ImageObject());
    image->resize(width, height);
    unsigned char* p = image->getWriteData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(x, y, p + (static_cast<size_t>(y) * width + x) * 4);
    return image;
}

// A 0 to 1 value as an 8-bit channel, rounded.
unsigned char toByte(float v);

// The path of one of the DejaVu fonts, by file name ("DejaVuSans-Bold.ttf").
std::string dejavuFont(const char* file);

// One scalable font face at one pixel size.
class Typeface {
public:
    // Says on standard error, and leaves ok() false, when the file is no font.
    explicit Typeface(const std::string& file);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    bool ok() const { return mFace != nullptr; }
    // The em square's size in pixels across and down: different sizes draw the
    // glyphs stretched, for pictures shown squeezed.
    bool setSize(int across, int down);

    // One glyph's coverage, where its box lies from the pen on the baseline (left
    // and top, y upwards) and how far it moves the pen; mono draws it hinted to
    // one bit per pixel.
    struct Glyph {
        Mask mask;
        int left = 0;
        int top = 0;
        int advance = 0;
    };
    bool render(unsigned char c, bool mono, Glyph& out) const;

    // Draws text into the mask with the pen from x on the baseline row, every
    // advance widened by gap; returns where the pen ends, or -1 when a glyph does
    // not render. With no mask it only measures.
    int draw(const std::string& text, int x, int baseline, int gap, bool mono, Mask* mask) const;

private:
    FT_LibraryRec_* mLibrary;
    FT_FaceRec_* mFace;
    std::string mFile;
};

// Adds the glyph into the mask with its pen at x on the baseline.
void placeGlyph(const Typeface::Glyph& glyph, int x, int baseline, Mask& mask);

} // namespace Content
