/*
 * Paints the panorama pixel by pixel from formulas and fixed noise seeds, then encodes it as JPEG.
 * Each pixel passes through a chain in which every step receives the colour behind it and returns
 * it painted over: sky, planet, moon, then three mountain ranges from far to near. That order is
 * what makes nearer things cover farther ones. Vertical positions are fractions of the height,
 * growing downwards, so a smaller value is higher up.
 */
#include "ct_ballbg.h"

#include "ct_jpeg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Content {
namespace {

struct Colour {
    float r, g, b;
};

Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The edges may be given in falling order to get a falling ramp: smooth(1.0, 0.95, d) is 0 at d =
// 1 and 1 at d = 0.95. They must differ, since their difference is the divisor.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A fixed hash of a lattice point to [0, 1): the same picture on every build.
float hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

// Smooth value noise with octaves, about 0.5 on average.
float noise(float x, float y, int seed) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // These weights have zero slope at both ends, which hides the creases plain linear blending
    // would leave along the lattice lines.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = hash(ix, iy, seed) + (hash(ix + 1, iy, seed) - hash(ix, iy, seed)) * sx;
    const float bottom = hash(ix, iy + 1, seed) + (hash(ix + 1, iy + 1, seed) - hash(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// Each octave takes the next seed, so a call uses seeds seed to seed + octaves - 1. Dividing by
// the summed amplitudes keeps the result in the range of a single octave, whatever their number.
float fractal(float x, float y, int seed, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x, y, seed + i) * amplitude;
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// One range of mountains: its crest (as a fraction of the height, down from
// the top) at column u, sharper and higher where the range is near.
struct Range {
    float base, height, scale;
    int seed;
    Colour colour;
    float crest(float u) const {
        const float n = fractal(u * scale, 0.5f, seed, 6);
        // The ridge is 1 where the noise is 0.5 and falls to 0 at either extreme, so the crest
        // lies between base - height and base: 0.46 to 0.66 for the farthest range.
        const float ridge = 1.0f - std::fabs(2.0f * n - 1.0f); // sharp peaks
        return base - height * ridge * ridge;
    }
};

const Colour kZenith = {0.03f, 0.02f, 0.10f};
const Colour kDusk = {0.35f, 0.10f, 0.30f};
const Colour kHorizon = {0.95f, 0.45f, 0.25f};
const float kHorizonV = 0.64f;

Colour sky(float u, float v, float aspect) {
    Colour c = mix(kZenith, kDusk, smooth(0.0f, 0.5f, v));
    c = mix(c, kHorizon, smooth(0.42f, kHorizonV, v));
    // Faint bands of cloud drifting along the horizon.
    const float cloud = smooth(0.55f, 0.8f, fractal(u * 9.0f * aspect / 4.0f, v * 14.0f, 7, 5));
    c = mix(c, {0.55f, 0.25f, 0.40f}, cloud * 0.35f * smooth(0.15f, 0.55f, v));
    // Stars, thinning out towards the glow.
    const float star = hash(static_cast<int>(u * 4096), static_cast<int>(v * 1024), 3);
    if (star > 0.9975f) {
        const float light = (star - 0.9975f) / 0.0025f * (1.0f - smooth(0.2f, 0.55f, v));
        c = mix(c, {1.0f, 0.95f, 0.85f}, light);
    }
    return c;
}

// A pale planet with a tilted ring, low over the left of the range.
Colour planet(const Colour& behind, float x, float y) {
    const float cx = 0.62f, cy = 0.30f, radius = 0.17f; // in picture heights
    const float dx = x - cx, dy = y - cy;
    // The ring: an ellipse tilted by a fixed angle, in front below, behind above.
    const float ca = 0.94f, sa = 0.34f;
    // The offset is turned into the ring's axes and then divided by a stretch for each, so the
    // ellipse can be measured as a circle. The band is at full strength for distances from 0.5 to
    // 0.74.
    const float rx = (dx * ca + dy * sa) / 2.3f, ry = (dy * ca - dx * sa) / 0.55f;
    const float ringDistance = std::sqrt(rx * rx + ry * ry) / radius;
    const float ring = smooth(0.02f, 0.0f, std::fabs(ringDistance - 0.62f) - 0.12f) *
                       (0.55f + 0.45f * std::sin(ringDistance * 60.0f));
    const float d = std::sqrt(dx * dx + dy * dy) / radius;
    Colour c = behind;
    // The half with positive ry is painted after the body and crosses it; the other half is
    // painted before, so the body hides it.
    const bool ringInFront = ry > 0;
    if (!ringInFront)
        c = mix(c, {0.85f, 0.75f, 0.70f}, ring * 0.6f);
    if (d < 1.0f) {
        const float lit = std::clamp(0.25f + 0.9f * (-dx * 0.6f - dy * 0.8f) / radius + 0.3f, 0.0f, 1.0f);
        const float bands =
            0.5f + 0.5f * std::sin(dy / radius * 11.0f + fractal(x * 8, y * 30, 11, 3) * 4.0f);
        Colour body = mix({0.25f, 0.20f, 0.35f}, {0.95f, 0.85f, 0.70f}, lit);
        body = mix(body, {body.r * 0.75f, body.g * 0.7f, body.b * 0.8f}, bands * 0.5f);
        // Over the last 3% of the radius the body gives way to what is behind it, which softens
        // the rim.
        c = mix(body, c, smooth(0.97f, 1.0f, d));
    } else {
        c = mix(c, {0.9f, 0.6f, 0.6f}, 0.25f * smooth(1.35f, 1.0f, d)); // a thin haze around it
    }
    if (ringInFront)
        c = mix(c, {0.9f, 0.8f, 0.72f}, ring * 0.7f);
    return c;
}

// A thin crescent moon high over the right end of the range.
Colour moon(const Colour& behind, float x, float y, float aspect) {
    const float cx = aspect * 0.83f, cy = 0.17f, radius = 0.045f;
    const float d = std::hypot(x - cx, y - cy) / radius;
    // The shadow is a disk of about the same size, shifted left and slightly up. Only what lies
    // inside the moon and outside the shadow is lit, which leaves a crescent on the lower right.
    const float shadow = std::hypot(x - cx + 0.35f * radius, y - cy + 0.1f * radius) / radius;
    const float lit = smooth(1.0f, 0.95f, d) * smooth(0.95f, 1.05f, shadow);
    Colour c = mix(behind, {0.9f, 0.55f, 0.5f}, 0.2f * smooth(2.2f, 1.0f, d) * smooth(0.9f, 1.2f, shadow));
    return mix(c, {1.0f, 0.93f, 0.8f}, lit);
}

unsigned char byte(float value) {
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

AM::Image makeBallBackground(int width, int height) {
    const Range ranges[3] = {
        {0.66f, 0.20f, 7.0f, 21, {0.40f, 0.18f, 0.36f}},
        {0.76f, 0.22f, 11.0f, 31, {0.16f, 0.07f, 0.20f}},
        {0.96f, 0.26f, 5.0f, 41, {0.03f, 0.02f, 0.06f}},
    };
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    AM::ImageObject* object = new AM::ImageObject();
    object->resize(width, height);
    unsigned char* p = object->getWriteData();
    // A crest depends on the column alone, so its six octaves are computed once per column and not
    // again for every row.
    std::vector<float> crests(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x)
        for (int k = 0; k < 3; ++k)
            crests[static_cast<size_t>(x) * 3 + k] = ranges[k].crest((x + 0.5f) / width);

    for (int y = 0; y < height; ++y) {
        const float v = (y + 0.5f) / height;
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width;
            // Planet and moon take x in picture heights, hence u * aspect; with plain u their
            // circles would be stretched along the wide side.
            Colour c = moon(planet(sky(u, v, aspect), u * aspect, v), u * aspect, v, aspect);
            // Far ranges first, each nearer one over them, hazier with distance.
            for (int k = 0; k < 3; ++k) {
                const float crest = crests[static_cast<size_t>(x) * 3 + k];
                const float into = v - crest;
                if (into < 0)
                    continue;
                // The rock fades in over one and a half rows below the crest, so the outline has
                // no steps.
                const float edge = smooth(0.0f, 1.5f / height, into);
                const float rim = k == 0 ? smooth(0.02f, 0.0f, into) * 0.3f : 0.0f; // light on the far crest
                Colour rock = mix(ranges[k].colour, kHorizon, rim);
                rock = mix(rock, {rock.r * 0.6f, rock.g * 0.6f, rock.b * 0.7f},
                           fractal(u * 90.0f, v * 40.0f, 51 + k, 3) * 0.6f);
                c = mix(c, rock, edge);
            }
            unsigned char* px = p + (static_cast<size_t>(y) * width + x) * 4;
            // The colours are held as r, g, b, but the picture stores blue first.
            px[0] = byte(c.b);
            px[1] = byte(c.g);
            px[2] = byte(c.r);
            px[3] = 255;
        }
    }
    return AM::Image(object);
}

std::vector<unsigned char> ballBackgroundJpeg(AM::ImageManager&) {
    const AM::Image picture = makeBallBackground(kBallBackgroundWidth, kBallBackgroundHeight);
    std::string error;
    std::vector<unsigned char> bytes = encodeJpeg(picture, 90, error);
    if (bytes.empty())
        std::fprintf(stderr, "ballbg.jpg: %s\n", error.c_str());
    return bytes;
}

} // namespace Content
