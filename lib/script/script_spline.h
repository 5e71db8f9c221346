#ifndef SCRIPT_SPLINE_H
#define SCRIPT_SPLINE_H

#include <string>
#include <vector>

namespace Script {

class Callback;

// An animated value of an effect: keys (time, value) interpolated by type, sampled
// at x = (effect time - timeoffset) / timescale and handed out as
// value * valuescale + valueoffset.
class Spline {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float tangent = 0.0f; // Hermite slope per segment; recalculate() sets it for "smooth"
    };

    Spline();
    ~Spline();
    Spline(const Spline&) = delete;
    Spline& operator=(const Spline&) = delete;

    // The value at effect-local time; the spline must hold at least one key. With
    // a timescale of 0 it is the first key's value, scaled and offset, at every time.
    float getSplineValue(float time) const;
    void update(Callback* callback, float time);
    // Call after every change of the keys or the type: sets the "smooth" tangents
    // and the display range.
    void recalculate();

    std::string name;
    std::string type; // "square", "linear", "bezier", "smooth"; anything else: Hermite with stored tangents
    std::vector<Key*> keys; // owned, expected in ascending time, never sorted here
    float maxValue;
    float minValue;
    float absMax;
    float timeoffset;
    float valueoffset;
    float valuescale;
    float timescale;

private:
    float interpolate(float x) const;
    void setSmoothTangents();
    void widenByKeys();
    void widenBySegmentExtremes();
    void widen(float value);
};

} // namespace Script

#endif
