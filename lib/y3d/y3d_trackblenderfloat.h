#ifndef Y3D_TRACKBLENDERFLOAT_H
#define Y3D_TRACKBLENDERFLOAT_H

#include "y3d_typedef.h"

#include <vector>

// The real cube root.
double Sqrt3d(double x);

namespace y3d {

// The three real roots y of y^3 + 3p y + 2q = 0 (p < 0, p^3 + q^2 <= 0), each
// minus a, in the order in which the Bezier solver offers them.
void threeRealRoots(double p, double q, double a, double* out);

// One animated float channel: a base value, or Bezier keys evaluated as animation
// curves are (constant, linear or Bezier between keys; constant, extrapolated,
// cyclic or cyclic with offset outside them). A plain value: copying copies the keys.
class TrackBlenderFloat {
public:
    // Six floats, in file order.
    struct Key {
        float mLeftTime = 0.0f;
        float mLeftValue = 0.0f;
        float mTime = 0.0f;
        float mValue = 0.0f;
        float mRightTime = 0.0f;
        float mRightValue = 0.0f;
    };

    enum Interpolation { InterpolationConstant = 0, InterpolationLinear = 1, InterpolationBezier = 2 };
    enum Extrapolation {
        ExtrapolationConstant = 0,
        ExtrapolationLinear = 1,
        ExtrapolationCyclic = 2,
        ExtrapolationCyclicOffset = 3
    };

    TrackBlenderFloat() { clear(); }
    ~TrackBlenderFloat() { clear(); }

    // The value at time; remembers the segment it used, so that evaluations at
    // nearby times (one a frame) need no search.
    float getValue(float time) const;
    // Reads modes and keys from the channel chunk the caller has opened, then
    // shortens Bezier handles that overlap in time. The caller closes the chunk.
    void loadKeys(ChunkLib::ReadBuffer& buffer);
    // Chunk id with modes and keys; a channel without keys writes nothing.
    void writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const;
    // Curve parameters in [0, 1] at which the time curve of the Bezier segment from
    // first to second reaches time; roots has room for three. Returns how many.
    int solveForTime(const Key& first, const Key& second, float time, float* roots) const;
    void clear();
    // No keys, or one key that holds for ever.
    bool isConstant() const;

    float mBaseValue;
    int mInterpolation;
    int mExtrapolation;
    std::vector<Key> mKeys;
    mutable int mLastSegment;

private:
    void correctHandles();
    int findSegment(double time) const;
    double interpolate(int segment, double time, double offset) const;
};

} // namespace y3d

#endif
