#include "ct_textpictures.h"

#include "ct_lettering.h"

#include "letters.h"

#include <cmath>

namespace Content {
namespace {

const int kWidth = 2048;
const int kRowHeight = 32;
const int kPixelSize = 24;
// Rows of a row above its baseline: the ink of every name stays two rows clear
// of the row's edges, outline included.
const int kBaseline = 22;

} // namespace

AM::Image makeGreetsPicture() {
    Typeface face(dejavuFont("DejaVuSans-Bold.ttf"));
    if (!face.ok() || !face.setSize(kPixelSize, kPixelSize))
        return AM::Image();
    const int height = kRowHeight * Letters::kGreetCount;
    Mask letters(kWidth, height);
    for (int row = 0; row < Letters::kGreetCount; ++row) {
        const std::string name = Letters::kGreets[row];
        const int width = face.draw(name, 0, 0, 1, true, nullptr);
        if (width < 0)
            return AM::Image();
        face.draw(name, (kWidth - width) / 2, row * kRowHeight + kBaseline, 1, true, &letters);
    }
    const Mask outline = letters.grown(1);
    return paintImage(kWidth, height, [&](int x, int y, unsigned char* p) {
        const float ink = letters.at(x, y);
        // A little darker toward each letter's foot, like an old bitmap font.
        const float shade = 1.0f - 0.25f * static_cast<float>(y % kRowHeight) / kRowHeight;
        const float v = ink * shade;
        p[0] = toByte(v);
        p[1] = toByte(v);
        p[2] = toByte(v);
        p[3] = toByte(outline.at(x, y));
    });
}

} // namespace Content
