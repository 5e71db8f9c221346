/*
 * Paints the rune frieze from distances instead of drawing shapes. For each pixel, makeHavrune
 * measures how far away the nearest rune stroke and the wave line are, turns each distance into a
 * crisp line with a soft glow, and keeps the stronger as alpha. Runes are stored in box units and
 * the layout is laid out for a width of 2048, then scaled.
 */
#include "ct_havrune.h"

#include "ct_lettering.h"

#include <algorithm>
#include <cmath>

namespace Content {
namespace {

struct Stroke {
    float x0, y0, x1, y1; // in the rune's box: x from -0.5 to 0.5, y from 0 (top) to 1
};

// Nine runes, each a stave or two with branches.
const Stroke kRunes[][4] = {
    {{0, 0, 0, 1}, {0, 0.05f, 0.45f, 0.3f}, {0, 0.3f, 0.45f, 0.55f}, {0, 0, 0, 0}},
    {{0, 0, 0, 1}, {0, 0.15f, 0.45f, 0.4f}, {0.45f, 0.4f, 0, 0.65f}, {0, 0, 0, 0}},
    {{-0.35f, 0, -0.35f, 1}, {0.35f, 0, 0.35f, 1}, {-0.35f, 0.25f, 0.35f, 0.6f}, {0, 0, 0, 0}},
    {{0, 0, 0, 1}, {-0.45f, 0.15f, 0, 0.45f}, {0.45f, 0.15f, 0, 0.45f}, {0, 0, 0, 0}},
    {{-0.4f, 0.1f, 0.4f, 0.9f}, {0.4f, 0.1f, -0.4f, 0.9f}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 0, 0, 1}, {0, 0.55f, -0.45f, 0.85f}, {0, 0.55f, 0.45f, 0.85f}, {0, 0, 0, 0}},
    {{0, 0, 0.45f, 0.5f}, {0.45f, 0.5f, 0, 1}, {0, 1, -0.45f, 0.5f}, {-0.45f, 0.5f, 0, 0}},
    {{0, 0, 0, 1}, {0, 0.1f, 0.45f, 0.35f}, {0, 0.38f, -0.45f, 0.62f}, {0, 0.65f, 0.45f, 0.9f}},
    {{-0.3f, 0, -0.3f, 1}, {-0.3f, 0, 0.4f, 0.25f}, {-0.3f, 0.5f, 0.4f, 0.25f}, {-0.3f, 0.5f, 0.4f, 1}},
};
const int kRuneCount = sizeof kRunes / sizeof kRunes[0];

// Projects the point onto the segment and clamps t to its ends, so strokes end round: for (13, 4)
// and the segment (0, 0) to (10, 0), t is cut to 1 and the distance is 5.
float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    const float t = length2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// The edges may come in falling order, as the fade uses them: with edges 100 and 20, x = 80 gives
// t = 0.25. Equal edges would divide by zero.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

AM::Image makeHavrune(int width) {
    const int height = width / 4;
    const float scale = static_cast<float>(width) / 2048.0f;
    const float spacing = static_cast<float>(width) / kRuneCount;
    const float boxWidth = 150.0f * scale, boxHeight = 280.0f * scale;
    const float top = (height - boxHeight) / 2.0f;
    const float stroke = 9.0f * scale, glowWidth = 30.0f * scale;
    return paintImage(width, height, [&](int x, int y, unsigned char* p) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Distance to the nearest stroke of this rune and of its neighbours.
        float d = 1e9f;
        // At width 2048 a rune two places off is over 270 pixels away, where its glow has died
        // out, so one neighbour on each side is enough.
        const int here = static_cast<int>(px / spacing);
        for (int k = std::max(0, here - 1); k <= std::min(kRuneCount - 1, here + 1); ++k) {
            const float cx = (k + 0.5f) * spacing;
            for (const Stroke& s : kRunes[k]) {
                // An unused slot in the table; measured as a point, it would put a dot at the top
                // of the rune.
                if (s.x0 == s.x1 && s.y0 == s.y1)
                    continue;
                d = std::min(d, segmentDistance(px, py, cx + s.x0 * boxWidth, top + s.y0 * boxHeight,
                                                cx + s.x1 * boxWidth, top + s.y1 * boxHeight));
            }
        }
        // d runs from the stroke's centre line, so 9 here means a stroke about 18 pixels wide.
        const float core = 1.0f - smoothstep(stroke - 1.5f, stroke + 1.5f, d);
        const float glow = 0.55f * std::exp(-(d * d) / (glowWidth * glowWidth));
        // The sea behind them: a thin wave line with a wide, faint glow.
        const float phase = 6.2831853f * 2.5f * px / width + 0.7f;
        const float waveY = height * 0.5f + 0.33f * height * std::sin(phase);
        // The slope turns the vertical gap into roughly the true distance; without it the line
        // would thin out where the wave is steep.
        const float slope = 0.33f * height * 6.2831853f * 2.5f / width * std::cos(phase);
        const float waveD = std::fabs(py - waveY) / std::sqrt(1.0f + slope * slope);
        const float wave = 0.5f * (1.0f - smoothstep(2.0f * scale, 4.0f * scale, waveD)) +
                           0.25f * std::exp(-(waveD * waveD) / (1600.0f * scale * scale));
        // Fading out at the strip's ends and edges, so it never shows a border.
        const float fade = smoothstep(0, 80.0f * scale, px) * smoothstep(width, width - 80.0f * scale, px) *
                           smoothstep(0, 24.0f * scale, py) * smoothstep(height, height - 24.0f * scale, py);
        const float light = std::max(core, glow);
        const float a = std::min(1.0f, std::max(light, wave)) * fade;
        // Stroke cores go nearly white, but wave peaks at 0.75, so alone it whitens by at most
        // 0.34.
        const float white = std::max(core, 0.6f * wave * wave);
        p[0] = toByte(0.80f + 0.20f * white);
        p[1] = toByte(0.72f + 0.28f * white);
        p[2] = toByte(0.18f + 0.77f * white);
        p[3] = toByte(a);
    });
}

} // namespace Content
