/*
 * Each texture function makes a Noise with its own fixed seed and hands paint() a lambda that
 * turns (u, v) into a colour. paint() calls the lambda once per texel and packs the result into
 * bytes. The lambdas build their patterns from noise, sines and cells(), then blend fixed colours
 * with mix() and darken seams with scale(). They hold their noise by reference, which works
 * because paint() has finished calling them before the locals go away.
 */
#include "sc_textures.h"

#include "sc_noise.h"

#include <algorithm>
#include <cmath>

namespace Scenes {
namespace {

const float kPi = 3.14159265f;

// t is not clamped here: values outside 0 to 1 run past a or b, so callers clamp where that
// matters.
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color scale(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}

float clamp01(float x) {
    return std::min(1.0f, std::max(0.0f, x));
}

// An S-curve from 0 at a to 1 at b, flat at both ends. a and b must differ, since their difference
// is the divisor. For a = 0, b = 0.06, x = 0.03, t is 0.5 and the result 0.25 * 2 = 0.5.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

unsigned char toByte(float x) {
    // Clamping comes first, so a shade that overshoots saturates instead of wrapping round in the
    // byte. 0.5 becomes 127.5, which rounds to 128.
    return static_cast<unsigned char>(std::lround(clamp01(x) * 255.0f));
}

// Distance to the nearest and second-nearest feature point of a tiling cell grid.
void cells(const Noise& noise, float u, float v, int count, float& nearest, float& second, int& id) {
    // From here on distances are in cell units, not in picture units, so the thresholds callers
    // use scale with count.
    const float x = u * count, y = v * count;
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    nearest = 10.0f;
    second = 10.0f;
    id = 0;
    // Each cell holds one jittered point, so the search covers the cell of (x, y) and its eight
    // neighbours.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The second % is needed because C++ keeps the sign: with count 6, gx = -1 gives -1,
            // then 5. Cells beyond one border thus take the jitter of the opposite side, and the
            // pattern meets itself there.
            const int wx = ((gx % count) + count) % count, wy = ((gy % count) + count) % count;
            // The jitter comes from the wrapped cell but the position from the unwrapped one, so
            // that distances across the border stay short.
            const float px = gx + 0.15f + 0.7f * noise.lattice(wx, wy, 1);
            const float py = gy + 0.15f + 0.7f * noise.lattice(wx, wy, 2);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < nearest) {
                // The old nearest must move down to second before it is overwritten.
                second = nearest;
                nearest = d;
                id = wx + wy * count;
            } else if (d < second) {
                second = d;
            }
        }
}

} // namespace

AM::Image paint(int size, const std::function<Color(float, float)>& shade) {
    AM::ImageObject* object = new AM::ImageObject();
    object->resize(size, size);
    unsigned char* p = object->getWriteData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at texel centres: for size 256, u runs from about 0.002 to 0.998 and never
            // hits 0 or 1.
            const Color c = shade((x + 0.5f) / size, (y + 0.5f) / size);
            // The cast widens y before the multiplication, so the offset is computed in size_t;
            // four bytes per texel.
            unsigned char* px = p + (static_cast<size_t>(y) * size + x) * 4;
            // Bytes go in the order blue, green, red, alpha, with alpha fully opaque.
            px[0] = toByte(c.b);
            px[1] = toByte(c.g);
            px[2] = toByte(c.r);
            px[3] = 255;
        }
    return AM::Image(object);
}

AM::Image rockTexture() {
    const Noise noise(101);
    return paint(256, [&noise](float u, float v) {
        // Added to v inside the sine, the warp bends what would be six straight horizontal bands.
        const float warp = noise.fractal(u * 4, v * 4, 4, 4) * 0.35f;
        const float strata = 0.5f + 0.5f * std::sin((v + warp) * 2 * kPi * 6);
        const float grain = noise.fractal(u * 16, v * 16, 4, 16);
        float nearest, second;
        int id;
        cells(noise, u, v, 6, nearest, second, id);
        // On a border between two cells both distances are equal, so crack is 1 there; it has
        // faded to 0 once they differ by 0.06.
        const float crack = 1.0f - smoothstep(0.0f, 0.06f, second - nearest);
        const Color dark = {0.20f, 0.17f, 0.15f}, light = {0.52f, 0.46f, 0.40f};
        Color c = mix(dark, light, clamp01(0.25f + 0.45f * strata * grain + 0.4f * grain));
        c = mix(c, {0.58f, 0.36f, 0.22f}, 0.25f * noise.value(u * 8, v * 8, 8));
        return scale(c, 1.0f - 0.45f * crack);
    });
}

AM::Image lavaTexture() {
    const Noise noise(202);
    return paint(256, [&noise](float u, float v) {
        const float flow = noise.fractal(u * 4 + 0.3f * noise.value(u * 8, v * 8, 8), v * 4, 5, 4);
        // Folds the noise about its middle: 0.5 gives 1, while 0 and 1 both give 0, so the veins
        // follow the contour where flow is 0.5.
        const float vein = 1.0f - std::fabs(flow * 2.0f - 1.0f);
        // The cube thins the veins: 0.9 stays at 0.729 but 0.5 drops to 0.125, which the next
        // blend leaves as plain crust.
        const float heat = std::pow(clamp01(vein), 3.0f);
        const Color crust = {0.18f, 0.03f, 0.01f}, molten = {1.0f, 0.45f, 0.05f},
                    white = {1.0f, 0.93f, 0.55f};
        Color c = mix(crust, molten, smoothstep(0.15f, 0.6f, heat));
        // Starts at 0.7, above the 0.6 where molten is complete, so the two blends never overlap.
        return mix(c, white, smoothstep(0.7f, 1.0f, heat));
    });
}

AM::Image woodTexture() {
    const Noise noise(303);
    return paint(256, [&noise](float u, float v) {
        // Four planks side by side along u; local runs from 0 to 1 across each.
        const float plank = std::floor(u * 4);
        const float local = u * 4 - plank;
        // plank * 1.7 moves each plank's phase by 3.4 cycles, in effect 0.4, so the grain does not
        // run on from one plank to the next.
        const float ring =
            0.5f +
            0.5f * std::sin((v * 3 + noise.fractal(u * 8, v * 2, 4, 8) * 2 + plank * 1.7f) * 2 * kPi * 2);
        const Color dark = {0.25f, 0.15f, 0.08f}, light = {0.55f, 0.38f, 0.22f};
        Color c = mix(dark, light, 0.3f + 0.5f * ring * noise.fractal(u * 32, v * 4, 3, 32));
        // Falls to 0 at either edge of the plank, where the colour is cut to 0.3 of itself.
        const float gap = smoothstep(0.0f, 0.04f, local) * smoothstep(0.0f, 0.04f, 1.0f - local);
        return scale(c, 0.3f + 0.7f * gap);
    });
}

AM::Image floorTexture() {
    const Noise noise(404);
    return paint(256, [&noise](float u, float v) {
        // The parity of column plus row picks the colour: (0.25, 0.75) gives 0 + 1, odd, hence
        // white.
        const int tile = (static_cast<int>(u * 2) + static_cast<int>(v * 2)) & 1;
        const float veins =
            1.0f - std::fabs(2.0f * noise.fractal(u * 6 + noise.value(u * 4, v * 4, 4), v * 6, 5, 6) - 1.0f);
        // The eighth power leaves hairlines: 0.9 falls to about 0.43.
        const float vein = std::pow(clamp01(veins), 8.0f);
        const Color white = {0.86f, 0.83f, 0.78f}, black = {0.14f, 0.12f, 0.13f};
        Color c = tile ? white : black;
        c = mix(c, tile ? Color{0.55f, 0.52f, 0.50f} : Color{0.45f, 0.40f, 0.36f}, vein);
        const float fu = u * 2 - std::floor(u * 2), fv = v * 2 - std::floor(v * 2);
        // The smallest of the four is the distance to the nearest tile edge, so one blend draws
        // all the joints.
        const float joint = smoothstep(0.0f, 0.015f, std::min({fu, fv, 1 - fu, 1 - fv}));
        return scale(c, 0.6f + 0.4f * joint);
    });
}

AM::Image stoneTexture() {
    const Noise noise(505);
    return paint(256, [&noise](float u, float v) {
        const int rows = 8;
        const float row = std::floor(v * rows);
        // Odd rows move by half a block, so the upright joints of adjacent rows do not line up.
        const float shift = (static_cast<int>(row) & 1) ? 0.5f : 0.0f;
        const float x = u * 4 + shift, y = v * rows;
        const float fx = x - std::floor(x), fy = y - std::floor(y);
        // In a shifted row x runs from 0.5 to 4.5, so the picture's border cuts a block in two.
        // The & 3 turns index 4 into 0 and gives both halves the same shade.
        const float block = noise.lattice(static_cast<int>(std::floor(x)) & 3, static_cast<int>(row));
        const float mortar = smoothstep(0.0f, 0.05f, std::min(fx, 1 - fx) * 0.5f) *
                             smoothstep(0.0f, 0.05f, std::min(fy, 1 - fy) * 0.25f * 4);
        const Color stone = mix({0.50f, 0.46f, 0.40f}, {0.70f, 0.66f, 0.58f}, block);
        const float grain = noise.fractal(u * 32, v * 32, 4, 32);
        Color c = scale(stone, 0.75f + 0.35f * grain);
        return mix({0.25f, 0.23f, 0.21f}, c, mortar);
    });
}

AM::Image glassTexture() {
    const Noise noise(606);
    const Color palette[6] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.25f, 0.9f}, {0.95f, 0.75f, 0.1f},
                              {0.1f, 0.7f, 0.3f}, {0.6f, 0.15f, 0.8f}, {0.2f, 0.6f, 0.95f}};
    return paint(256, [&noise, &palette](float u, float v) {
        // A rose: petals around the centre, then small panes of the cell pattern.
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        float nearest, second;
        int id;
        cells(noise, u, v, 7, nearest, second, id);
        Color c = palette[id % 6];
        if (r < 0.42f) {
            const float petal = std::cos(a * 8) * 0.5f + 0.5f;
            const int ring = static_cast<int>(r * 10);
            // Within a ring, petal and gap are two palette entries apart, so they never share a
            // colour; the % wraps ring 4 + 3 to entry 1.
            c = palette[(ring + (petal > 0.5f ? 1 : 3)) % 6];
            // Lead covers the lines where the colour index changes: whole values of r * 10, and
            // petal at 0.5. Either factor reaching 0 makes lead 1. Dividing by 10 brings the ring
            // distance back to units of r.
            const float lead =
                1.0f - smoothstep(0.0f, 0.02f, std::fabs(r * 10 - std::floor(r * 10 + 0.5f)) / 10) *
                           smoothstep(0.0f, 0.05f, std::fabs(petal - 0.5f));
            c = scale(c, 1.0f - 0.9f * lead);
        } else {
            c = scale(c, 1.0f - 0.9f * (1.0f - smoothstep(0.0f, 0.05f, second - nearest)));
        }
        const float edge = std::min({u, v, 1 - u, 1 - v});
        c = scale(c, smoothstep(0.0f, 0.03f, edge));
        // The factor can pass 1; paint() clamps what overshoots.
        return scale(c, 0.8f + 0.3f * noise.fractal(u * 16, v * 16, 3, 16));
    });
}

AM::Image goldTexture() {
    const Noise noise(707);
    return paint(128, [&noise](float u, float v) {
        // Two full waves each way; the fabs below makes hollows count as bumps, which gives a grid
        // of 4 by 4 bosses.
        const float pattern = std::sin(u * 2 * kPi * 2) * std::sin(v * 2 * kPi * 2);
        const float relief = smoothstep(0.2f, 0.8f, std::fabs(pattern));
        const Color deep = {0.45f, 0.30f, 0.06f}, bright = {1.0f, 0.85f, 0.40f};
        return mix(deep, bright, clamp01(0.3f + 0.6f * relief + 0.2f * noise.fractal(u * 16, v * 16, 3, 16)));
    });
}

} // namespace Scenes
