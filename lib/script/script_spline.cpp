#include "script_spline.h"

#include "script_assert.h"
#include "script_callback.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Script {

namespace {

float hermite(float y0, float m0, float y1, float m1, float s) {
    const float b = 3.0f * (y1 - y0) - 2.0f * m0 - m1;
    const float a = 2.0f * (y0 - y1) + m0 + m1;
    return y0 + m0 * s + b * s * s + a * s * s * s;
}

float linear(const Spline::Key& k0, const Spline::Key& k1, float x) {
    return k0.value + (x - k0.time) / (k1.time - k0.time) * (k1.value - k0.value);
}

enum class Interpolation { Square, Linear, Bezier, Hermite };

// The four names share one length of six bytes, so a name is told apart by one
// integer comparison: this runs for every spline every frame.
constexpr std::uint64_t packName(const char* text) {
    std::uint64_t word = 0;
    for (int i = 0; i < 6; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return word;
}

Interpolation interpolationOf(const std::string& type) {
    if (type.size() != 6)
        return Interpolation::Hermite;
    switch (packName(type.data())) {
    case packName("square"):
        return Interpolation::Square;
    case packName("linear"):
        return Interpolation::Linear;
    case packName("bezier"):
        return Interpolation::Bezier;
    default:
        return Interpolation::Hermite;
    }
}

} // namespace

Spline::Spline()
    : name("new"), type("smooth"), maxValue(0.0f), minValue(0.0f), absMax(0.0f), timeoffset(0.0f),
      valueoffset(0.0f), valuescale(1.0f), timescale(1.0f) {}

Spline::~Spline() {
    for (Key* key : keys)
        delete key;
}

float Spline::getSplineValue(float time) const {
    SCRIPT_ASSERT(!keys.empty());
    // A timescale of 0 squeezes the whole curve into the time offset, where the
    // division would give 0 / 0; the curve holds its first key instead.
    if (timescale == 0.0f)
        return keys[0]->value * valuescale + valueoffset;
    const float x = (time - timeoffset) / timescale;
    return interpolate(x) * valuescale + valueoffset;
}

float Spline::interpolate(float x) const {
    const std::size_t n = keys.size();
    std::size_t seg = 0;
    for (std::size_t i = n; i-- > 0;) {
        if (keys[i]->time < x) {
            seg = i;
            break;
        }
    }
    if (keys[0]->time > x || seg == n - 1)
        return keys[seg]->value;

    const Key& k0 = *keys[seg];
    const Key& k1 = *keys[seg + 1];
    const Interpolation kind = interpolationOf(type);
    if (kind == Interpolation::Square)
        return k0.value;
    if (kind == Interpolation::Linear)
        return linear(k0, k1, x);
    if (kind == Interpolation::Bezier) {
        if (seg == n - 2)
            return linear(k0, k1, x);
        // Quadratic pieces over three keys from each even index; the middle key
        // only pulls the curve.
        const std::size_t p = 2 * (seg / 2);
        const Key& p0 = *keys[p];
        const Key& p1 = *keys[p + 1];
        const Key& p2 = *keys[p + 2];
        const float u = (x - p0.time) / (p2.time - p0.time);
        const float w = 1.0f - u;
        return w * w * p0.value + 2.0f * u * w * p1.value + u * u * p2.value;
    }
    const float s = (x - k0.time) / (k1.time - k0.time);
    return hermite(k0.value, k0.tangent, k1.value, k1.tangent, s);
}

void Spline::update(Callback* callback, float time) {
    callback->updateSpline(time, name, getSplineValue(time));
}

void Spline::recalculate() {
    maxValue = minValue = keys.empty() ? 0.0f : keys[0]->value;
    if (type == "smooth") {
        setSmoothTangents();
        widenByKeys();
        widenBySegmentExtremes();
    } else {
        widenByKeys();
    }
    absMax = std::fabs(maxValue) > std::fabs(minValue) ? std::fabs(maxValue) : std::fabs(minValue);
}

void Spline::setSmoothTangents() {
    const std::size_t n = keys.size();
    if (n == 0)
        return;
    if (n == 1) {
        keys[0]->tangent = 0.0f;
        return;
    }
    keys[0]->tangent = keys[1]->value - keys[0]->value;
    keys[n - 1]->tangent = keys[n - 1]->value - keys[n - 2]->value;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Key& prev = *keys[i - 1];
        const Key& next = *keys[i + 1];
        Key& key = *keys[i];
        const float dtp = key.time - prev.time;
        const float dtn = next.time - key.time;
        const float sum = dtp + dtn;
        // Keys stacked at one time (the editor can make them) have no slope to
        // weigh; a flat tangent keeps the curve finite.
        if (sum == 0.0f) {
            key.tangent = 0.0f;
            continue;
        }
        key.tangent = ((next.value - key.value) * dtp + (key.value - prev.value) * dtn) / sum;
    }
}

void Spline::widenByKeys() {
    for (const Key* key : keys)
        widen(key->value);
}

// The display range holds the true extremes of every Hermite segment, so the
// editor's drawing of the curve never leaves it.
void Spline::widenBySegmentExtremes() {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& k0 = *keys[i];
        const Key& k1 = *keys[i + 1];
        const float b = 3.0f * (k1.value - k0.value) - 2.0f * k0.tangent - k1.tangent;
        const float a = 2.0f * (k0.value - k1.value) + k0.tangent + k1.tangent;
        // Roots of the derivative m0 + 2b s + 3a s^2 inside the segment.
        float roots[2];
        int count = 0;
        if (std::fabs(a) < 1e-12f) {
            if (b != 0.0f)
                roots[count++] = -k0.tangent / (2.0f * b);
        } else {
            const float disc = 4.0f * b * b - 12.0f * a * k0.tangent;
            if (disc >= 0.0f) {
                const float r = std::sqrt(disc);
                roots[count++] = (-2.0f * b + r) / (6.0f * a);
                roots[count++] = (-2.0f * b - r) / (6.0f * a);
            }
        }
        for (int j = 0; j < count; ++j) {
            const float s = roots[j];
            if (s > 0.0f && s < 1.0f)
                widen(hermite(k0.value, k0.tangent, k1.value, k1.tangent, s));
        }
    }
}

void Spline::widen(float value) {
    if (value > maxValue)
        maxValue = value;
    if (value < minValue)
        minValue = value;
}

} // namespace Script
