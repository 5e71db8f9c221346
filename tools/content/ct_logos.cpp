#include "ct_textpictures.h"

#include "ct_lettering.h"

#include <algorithm>
#include <cmath>

namespace Content {
namespace {

const int kWidth = 1024;
const int kHeight = 256;
// The window shows columns 112 to 911; the logo keeps clear of them.
const int kVisibleLeft = 112;
const int kVisibleWidth = 800;

const char* const kName = "YELVARAN";
const char* const kSubtitle = "UNDERGROUND";

struct Layout {
    Mask word{kWidth, kHeight};
    Mask subtitle{kWidth, kHeight};
    Mask rule{kWidth, kHeight};
    int wordTop = 0;
    int wordBottom = 0;
};

bool drawCentred(Typeface& face, int size, const char* text, int gap, int baseline, Mask& mask) {
    if (!face.setSize(size, size))
        return false;
    const int width = face.draw(text, 0, 0, gap, false, nullptr);
    return width > 0 && width <= kVisibleWidth - 40 &&
           face.draw(text, (kWidth - width) / 2, baseline, gap, false, &mask) > 0;
}

bool layOut(Layout& layout) {
    Typeface serif(dejavuFont("DejaVuSerif-Bold.ttf"));
    Typeface sans(dejavuFont("DejaVuSans-Bold.ttf"));
    if (!serif.ok() || !sans.ok())
        return false;
    const int wordBaseline = 140;
    const int wordSize = 104;
    if (!drawCentred(serif, wordSize, kName, 10, wordBaseline, layout.word) ||
        !drawCentred(sans, 22, kSubtitle, 14, 198, layout.subtitle))
        return false;
    layout.wordTop = wordBaseline - static_cast<int>(0.73f * wordSize);
    layout.wordBottom = wordBaseline;
    // A rule under the word that fades out toward both ends of the visible part.
    for (int x = kVisibleLeft + 40; x < kVisibleLeft + kVisibleWidth - 40; ++x) {
        const float f = static_cast<float>(x - kVisibleLeft - 40) / (kVisibleWidth - 80);
        const float v = std::sin(3.14159265f * f);
        for (int y = 160; y < 163; ++y)
            layout.rule.add(x, y, v * (y == 161 ? 1.0f : 0.45f));
    }
    return true;
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

AM::Image makeLogo() {
    Layout layout;
    if (!layOut(layout))
        return AM::Image();
    const Mask edge = layout.word.grown(3).blurred(2);
    Mask shadowSource = layout.word.grown(2);
    const Mask shadow = shadowSource.blurred(10);
    return paintImage(kWidth, kHeight, [&](int x, int y, unsigned char* p) {
        // Gold from pale at the top of the letters to deep amber at their foot.
        const float t = std::clamp(
            static_cast<float>(y - layout.wordTop) / (layout.wordBottom - layout.wordTop), 0.0f, 1.0f);
        const float fill = layout.word.at(x, y);
        const float accent = std::max(layout.subtitle.at(x, y), layout.rule.at(x, y));
        const float border = edge.at(x, y);
        const float drop = 0.65f * shadow.at(x - 5, y - 7);
        // Layered from the bottom: the black shadow, the dark edge, the gold, the
        // pale accents; premultiplied until the end.
        float r = 0, g = 0, b = 0, a = drop;
        const auto over = [&](float cr, float cg, float cb, float ca) {
            r = cr * ca + r * (1.0f - ca);
            g = cg * ca + g * (1.0f - ca);
            b = cb * ca + b * (1.0f - ca);
            a = ca + a * (1.0f - ca);
        };
        over(0.12f, 0.06f, 0.02f, border);
        over(mix(1.0f, 0.80f, t), mix(0.93f, 0.45f, t), mix(0.70f, 0.10f, t), fill);
        over(0.95f, 0.88f, 0.74f, accent);
        if (a > 0) {
            r /= a;
            g /= a;
            b /= a;
        }
        p[0] = toByte(b);
        p[1] = toByte(g);
        p[2] = toByte(r);
        p[3] = toByte(a);
    });
}

AM::Image makeGhostLogo() {
    Layout layout;
    if (!layOut(layout))
        return AM::Image();
    Mask letters = layout.word;
    for (size_t i = 0; i < letters.values.size(); ++i)
        letters.values[i] = std::max({letters.values[i], layout.subtitle.values[i], layout.rule.values[i]});
    const Mask haze = letters.grown(2).blurred(16);
    const Mask halo = letters.blurred(4);
    return paintImage(kWidth, kHeight, [&](int x, int y, unsigned char* p) {
        // Never opaque: the frame behind shows through even the letters.
        const float a = std::min(0.8f, 0.5f * haze.at(x, y) + 0.4f * halo.at(x, y) + 0.1f * letters.at(x, y));
        // A cold pale blue, whiter where the letters are.
        const float w = letters.at(x, y);
        p[0] = toByte(1.0f);
        p[1] = toByte(mix(0.86f, 0.97f, w));
        p[2] = toByte(mix(0.62f, 0.92f, w));
        p[3] = toByte(a);
    });
}

} // namespace Content
