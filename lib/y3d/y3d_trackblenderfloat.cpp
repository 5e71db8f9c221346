/*
 * Evaluates a float animated by keys with left and right handles. loadKeys reads the keys and fits
 * Bezier handles to their segments; getValue then applies the extrapolation mode to times outside
 * the keys, finds the key pair with findSegment and blends it in interpolate. Bezier segments need
 * solveForTime first, because the curve parameter is not the time itself. The segment last used is
 * remembered between calls, so even the const evaluation methods change the track's state.
 */
#include "y3d_trackblenderfloat.h"

#include <cmath>
#include <cstdio>

// Real cube root. The logarithm needs a positive argument, so zero is answered apart and the sign
// is taken out first: -8 gives -exp(ln 8 / 3) = -2.
double Sqrt3d(double x) {
    if (x == 0.0) {
        return 0.0;
    }
    return x > 0.0 ? std::exp(std::log(x) / 3.0) : -std::exp(std::log(-x) / 3.0);
}

namespace y3d {

namespace {

// Six floats of four bytes each, in the order loadKeys reads them.
const uint32 kKeyBytes = 24;

unsigned char loadMode(ChunkLib::ReadBuffer& buffer) {
    unsigned char mode = 0;
    return buffer.read(mode) ? mode : 0;
}

// Keeps a candidate parameter when it lies on the segment, within rounding.
void offerRoot(double candidate, float* roots, int* count) {
    const float u = static_cast<float>(candidate);
    // Stored before the test but counted only if in range, so the next candidate overwrites a
    // rejected one. With at most three offers per solve, the index stays within 0 to 2.
    roots[*count] = u;
    if (u >= -1e-10 && u <= 1.000001) {
        ++*count;
    }
}

} // namespace

// Solves y^3 + 3py + 2q = 0 by cosines and subtracts a from each root. p must be negative, which
// the caller's d < 0 guarantees. With p = -1, q = 0 and a = 0, phi / 3 is 30 degrees and the roots
// are 1.732, -1.732 and 0.
void threeRealRoots(double p, double q, double a, double* out) {
    // Rounding can carry the ratio just past +-1, where acos has no value and all
    // three roots would be lost.
    double ratio = -q / std::sqrt(-p * p * p);
    ratio = ratio < -1.0 ? -1.0 : (ratio > 1.0 ? 1.0 : ratio);
    const double phi = std::acos(ratio);
    const double s = std::sqrt(-p);
    const double p2 = std::cos(phi / 3.0);
    const double r = std::sqrt(3.0 - 3.0 * p2 * p2);
    out[0] = 2.0 * s * p2 - a;
    out[1] = -s * (p2 + r) - a;
    out[2] = -s * (p2 - r) - a;
}

void TrackBlenderFloat::clear() {
    mBaseValue = 0.0f;
    mInterpolation = 0;
    mExtrapolation = 0;
    mKeys.clear();
    // -1 means no segment is remembered, so the next search starts from scratch.
    mLastSegment = -1;
}

bool TrackBlenderFloat::isConstant() const {
    // A single key can still give changing values under linear extrapolation, which follows its
    // handles.
    return mKeys.empty() || (mKeys.size() == 1 && mExtrapolation == ExtrapolationConstant);
}

void TrackBlenderFloat::loadKeys(ChunkLib::ReadBuffer& buffer) {
    const uint32 length = buffer.getLength();
    mInterpolation = loadMode(buffer);
    mExtrapolation = loadMode(buffer);
    // The length is never more than the buffer holds, so neither is the key list.
    const size_t count = length < 2 ? 0 : (length - 2) / kKeyBytes;
    // A payload of 50 bytes gives (50 - 2) / 24 = 2 keys. Below 2 bytes the count is 0, which also
    // keeps the unsigned subtraction from wrapping.
    mKeys.resize(count);
    for (Key& key : mKeys) {
        float* fields[6] = {&key.mLeftTime, &key.mLeftValue, &key.mTime,
                            &key.mValue,    &key.mRightTime, &key.mRightValue};
        for (float* field : fields) {
            loadValue(buffer, field);
        }
    }
    if (mInterpolation == InterpolationBezier) {
        correctHandles();
    }
}

// Handles whose time extents together exceed their segment would make the time
// curve run backwards; both are scaled down until they just fit.
void TrackBlenderFloat::correctHandles() {
    // The first key's left handle and the last key's right handle belong to no segment and stay as
    // read; linear extrapolation uses them.
    for (size_t i = 0; i + 1 < mKeys.size(); ++i) {
        Key& first = mKeys[i];
        Key& second = mKeys[i + 1];
        const float h1t = first.mTime - first.mRightTime;
        const float h1v = first.mValue - first.mRightValue;
        const float h2t = second.mTime - second.mLeftTime;
        const float h2v = second.mValue - second.mLeftValue;
        const double d = static_cast<double>(second.mTime) - first.mTime;
        const double s = std::fabs(static_cast<double>(h1t)) + std::fabs(static_cast<double>(h2t));
        if (s != 0.0 && s > d) {
            // Keys at 0 and 10 with facing handles at 8 and -2 have extents 8 + 12 = 20, so f is
            // 0.5 and both handles move to time 4. Scaling the values by the same factor keeps
            // each handle's direction.
            const double f = d / s;
            first.mRightTime = static_cast<float>(first.mTime - f * h1t);
            first.mRightValue = static_cast<float>(first.mValue - f * h1v);
            second.mLeftTime = static_cast<float>(second.mTime - f * h2t);
            second.mLeftValue = static_cast<float>(second.mValue - f * h2v);
        }
    }
}

void TrackBlenderFloat::writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const {
    // A track without keys leaves no chunk, so its base value and modes are not stored.
    if (mKeys.empty()) {
        return;
    }
    buffer.openChunk(id);
    buffer.write(static_cast<unsigned char>(mInterpolation & 0xFF));
    buffer.write(static_cast<unsigned char>(mExtrapolation & 0xFF));
    for (const Key& key : mKeys) {
        buffer.write(key.mLeftTime);
        buffer.write(key.mLeftValue);
        buffer.write(key.mTime);
        buffer.write(key.mValue);
        buffer.write(key.mRightTime);
        buffer.write(key.mRightValue);
    }
    buffer.closeChunk();
}

// Finds the parameters u at which the segment's Bezier time curve reaches time, and returns how
// many lie on the segment. The curve is expanded into c3 u^3 + c2 u^2 + c1 u + c0 = 0, and
// vanishing leading terms drop it to a lower degree. Times 0, 1, 2, 3 and time 1.5 give c3 = c2 =
// 0, c1 = 3 and c0 = -1.5, so u = 0.5.
int TrackBlenderFloat::solveForTime(const Key& first, const Key& second, float time, float* roots) const {
    const double q0 = first.mTime, q1 = first.mRightTime, q2 = second.mLeftTime, q3 = second.mTime;
    const double c0 = q0 - time;
    const double c1 = 3.0 * (q1 - q0);
    const double c2 = 3.0 * (q0 - 2.0 * q1 + q2);
    const double c3 = q3 - q0 + 3.0 * (q1 - q2);
    int count = 0;
    if (c3 != 0.0) {
        // Substituting u = y - a removes the square term and leaves y^3 + 3py + 2q = 0. The sign
        // of d then tells one real root (positive), a repeated one (zero) or three (negative).
        const double a = c2 / c3 / 3.0;
        const double b = c1 / c3;
        const double c = c0 / c3;
        const double p = b / 3.0 - a * a;
        const double q = (2.0 * a * a * a - a * b + c) / 2.0;
        const double d = p * p * p + q * q;
        if (d > 0.0) {
            const double s = std::sqrt(d);
            offerRoot(Sqrt3d(-q + s) + Sqrt3d(-q - s) - a, roots, &count);
        } else if (d == 0.0) {
            const double s = Sqrt3d(-q);
            offerRoot(2.0 * s - a, roots, &count);
            offerRoot(-s - a, roots, &count);
        } else {
            double candidates[3];
            threeRealRoots(p, q, a, candidates);
            for (double candidate : candidates) {
                offerRoot(candidate, roots, &count);
            }
        }
    } else if (c2 != 0.0) {
        const double e = c1 * c1 - 4.0 * c2 * c0;
        if (e > 0.0) {
            const double s = std::sqrt(e);
            offerRoot((-c1 - s) / (2.0 * c2), roots, &count);
            offerRoot((-c1 + s) / (2.0 * c2), roots, &count);
        } else if (e == 0.0) {
            offerRoot(-c1 / (2.0 * c2), roots, &count);
        }
    } else if (c1 != 0.0) {
        offerRoot(-c0 / c1, roots, &count);
    } else if (c0 == 0.0) {
        roots[0] = 0.0f;
        count = 1;
    }
    return count;
}

// Needs at least two keys. Tries the remembered segment, then the one after it, which suits
// playback, and only then searches by halving. A time equal to a key belongs to the segment
// starting there: with keys at 0, 10, 20 and 30, time 20 gives segment 2. Times outside the keys
// end at the first or last segment.
int TrackBlenderFloat::findSegment(double time) const {
    const int n = static_cast<int>(mKeys.size());
    if (n == 2) {
        mLastSegment = 0;
        return 0;
    }
    const int s = mLastSegment;
    if (s >= 0) {
        // The bounds are tested again because the key list may have become shorter since the
        // segment was remembered.
        if (s + 1 < n && mKeys[s].mTime <= time && time < mKeys[s + 1].mTime) {
            return s;
        }
        if (s + 2 < n && mKeys[s + 1].mTime <= time && time < mKeys[s + 2].mTime) {
            mLastSegment = s + 1;
            return s + 1;
        }
    }
    int lo = 0, hi = n - 2, mid = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        if (mKeys[mid].mTime > time) {
            hi = mid - 1;
        } else if (time < mKeys[mid + 1].mTime) {
            break;
        } else {
            lo = mid + 1;
        }
    }
    mLastSegment = mid;
    return mid;
}

double TrackBlenderFloat::interpolate(int i, double t, double offset) const {
    const Key& first = mKeys[i];
    const Key& second = mKeys[i + 1];
    switch (mInterpolation) {
    case InterpolationLinear: {
        const double f = (t - first.mTime) / (static_cast<double>(second.mTime) - first.mTime);
        return (1.0 - f) * first.mValue + f * second.mValue + offset;
    }
    case InterpolationBezier: {
        float roots[3];
        if (solveForTime(first, second, static_cast<float>(t), roots) == 0) {
            std::puts("error, solveForTime returned zero");
            return first.mValue + offset;
        }
        // Only the first accepted root is used, even if several were found.
        const double u = roots[0];
        const double v = 1.0 - u;
        // The weights sum to 1; at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        return v * v * v * first.mValue + 3.0 * u * v * v * first.mRightValue +
               3.0 * u * u * v * second.mLeftValue + u * u * u * second.mValue + offset;
    }
    default:
        // Constant and unrecognised modes hold the first key's value across the segment.
        return first.mValue + offset;
    }
}

float TrackBlenderFloat::getValue(float time) const {
    const int n = static_cast<int>(mKeys.size());
    if (n == 0) {
        return mBaseValue;
    }
    const Key& head = mKeys.front();
    const Key& tail = mKeys.back();
    const double first = head.mTime;
    const double last = tail.mTime;
    const double period = last - first;
    // Whole periods from the first key; cyclic modes need a positive period and a
    // finite count, and fall back to holding the end key's value otherwise.
    const double periods = period > 0.0 ? (time - first) / period : 0.0;
    const bool cyclic = n > 1 && period > 0.0 && std::isfinite(periods);
    double t = time;
    double offset = 0.0;

    if (t < first) {
        switch (mExtrapolation) {
        case ExtrapolationConstant:
            return head.mValue;
        case ExtrapolationLinear: {
            const double run = static_cast<double>(head.mLeftTime) - first;
            // A handle at the key's own time gives no slope and would divide by zero, so the value
            // is held.
            if (mInterpolation == InterpolationConstant || run == 0.0) {
                return head.mValue;
            }
            // Extends the line through key and handle. For a key at time 0 with value 2 and a left
            // handle at -1 with value 1, time -3 gives f = 3 and 2 * (1 - 3) + 1 * 3 = -1.
            const double f = (t - first) / run;
            return static_cast<float>(head.mValue * (1.0 - f) + head.mLeftValue * f);
        }
        case ExtrapolationCyclic: {
            if (!cyclic) {
                return head.mValue;
            }
            // A time a whole number of periods before the first key is that key.
            const double rest = std::fmod(t - first, period);
            // fmod keeps the sign of its negative argument, hence the added period: for keys from
            // 0 to 10, time -3 becomes 7. Time -20 has rest 0 and goes to the first key, as adding
            // 10 would land on the last.
            t = rest == 0.0 ? first : static_cast<float>(first + rest + period);
            break;
        }
        case ExtrapolationCyclicOffset: {
            if (!cyclic) {
                return head.mValue;
            }
            // floor rounds down, so times before the keys get negative counts. For keys from 0 to
            // 10 with values 0 to 5, time -3 gives c = -1, t = 7 and offset -5.
            const double c = std::floor(periods);
            t = t - c * period;
            offset = static_cast<float>(c * (static_cast<double>(tail.mValue) - head.mValue));
            break;
        }
        default:
            break;
        }
    } else if (t >= last) {
        switch (mExtrapolation) {
        case ExtrapolationConstant:
            return tail.mValue;
        case ExtrapolationLinear: {
            const double run = static_cast<double>(tail.mRightTime) - last;
            if (mInterpolation == InterpolationConstant || run == 0.0) {
                return tail.mValue;
            }
            const double f = (t - last) / run;
            return static_cast<float>(tail.mValue * (1.0 - f) + tail.mRightValue * f);
        }
        case ExtrapolationCyclic:
            if (n == 1) {
                return head.mValue;
            }
            if (!cyclic) {
                return tail.mValue;
            }
            // The last key's own time wraps to the first key: for keys from 0 to 10, time 10
            // becomes 0 and 23 becomes 3.
            t = static_cast<float>(first + std::fmod(t - first, period));
            break;
        case ExtrapolationCyclicOffset: {
            if (n == 1) {
                return head.mValue;
            }
            if (!cyclic) {
                return tail.mValue;
            }
            // At the last key c is 1, so t returns to the first key and the offset lifts its value
            // to the last key's, which joins the periods without a jump.
            const double c = std::floor(periods);
            t = t - c * period;
            offset = static_cast<float>(c * (static_cast<double>(tail.mValue) - head.mValue));
            break;
        }
        default:
            break;
        }
    }
    // findSegment and interpolate need a pair of keys, so a lone key has to be answered before
    // them.
    if (n == 1) {
        return head.mValue;
    }
    const int i = findSegment(t);
    // A time outside the chosen segment is only reported; the evaluation still goes on with it.
    if (t < mKeys[i].mTime || t >= mKeys[i + 1].mTime) {
        std::printf("error (%f,%f),%f!\n", mKeys[i].mTime, mKeys[i + 1].mTime, t);
    }
    return static_cast<float>(interpolate(i, t, offset));
}

} // namespace y3d
