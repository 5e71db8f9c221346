#ifndef TN_HUDBASE_H
#define TN_HUDBASE_H

#include "tn_events.h"

#include <cstdint>
#include <string>

namespace AM {
class ArchiveManager;
}

namespace Tolvenhark {

// The software canvas behind both overlays: 32-bit 0xAARRGGBB pixels in main
// memory, row 0 at the top, painted with four primitives and one 1-bit bitmap font
// read from "tolvenhark.font". The OpenGL device uploads the pixels whenever mDirty
// is set; the canvas itself knows nothing of OpenGL.
//
// Every primitive drops the pixels that fall outside the canvas, so a caller may
// draw partly off the edges. With clip set, y is first reduced by mScrollY and
// only the rows of the clip band are written. No primitive sets mDirty: a subclass
// sets it once a repaint is complete.
class HUDBase {
public:
    explicit HUDBase(AM::ArchiveManager& archives);
    virtual ~HUDBase();
    HUDBase(const HUDBase&) = delete;
    HUDBase& operator=(const HUDBase&) = delete;

    virtual void redraw() = 0;
    // Repaints once when the list holds any entry at all.
    virtual void processEvents(Events& events);

    // Replaces the pixels with width x height transparent black ones and resets the
    // clip band to the whole canvas.
    void resize(int width, int height);
    void loadFont();

    // Blends two pixel values byte by byte, f from 0 (from) to 1 (to).
    unsigned long gradient(unsigned long from, unsigned long to, float f);
    // ORs the colour into one pixel, so that points brighten what lies below them.
    void drawPixel(int x, int y, unsigned long colour, bool clip);
    void drawBox(int x, int y, int width, int height, unsigned long colour, bool clip);
    // A filled disc centred on (x, y); the clip flag is not looked at.
    void drawCircle(int x, int y, int diameter, unsigned long colour, bool clip);
    // One line of text with its top-left corner at (x, y); pixels from maxWidth
    // on (counted from the start of the text, 0 for no limit) are not written.
    // Returns the full width of the text in pixels, cut characters included.
    int drawText(std::string text, int x, int y, unsigned long colour, int maxWidth, bool clip);

    // printf-style formatting into a string of whatever length the text needs.
    static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    int mWidth;
    int mHeight;
    std::uint32_t* mData; // mWidth x mHeight pixels, rows unpadded; owned
    bool mDirty;
    bool mVisible;
    int mClipTop;                        // first canvas row of the clip band
    int mClipBottom;                     // canvas row one past the clip band
    AM::ArchiveManager* mArchiveManager; // not owned
    int mScrollY;
    std::uint8_t mFontWidth;
    std::uint8_t mFontHeight;
    std::uint8_t* mFontData;    // 256 x H x W bytes, 1 for a set glyph pixel; owned
    std::uint8_t* mFontAdvance; // 256 advances in pixels; owned

protected:
    bool insideCanvas(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    std::uint32_t& pixelAt(int x, int y) { return mData[static_cast<long>(y) * mWidth + x]; }
};

} // namespace Tolvenhark

#endif
