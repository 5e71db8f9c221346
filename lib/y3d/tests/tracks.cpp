/*
 * Checks how the float, vector, colour and quaternion tracks start out, save, load and report
 * being static. Input comes from two sides: round trips write a track and load the result into a
 * fresh one, while hand-built bytes give loadChunk input such as truncated bases, unknown items or
 * repeated chunks. Both end in load, which opens the chunk, lets the track read its contents and
 * closes it again. Channels are then compared field by field, or through getValue and isStatic.
 */
#include "y3d_exception.h"
#include "y3d_trackcolor4f.h"
#include "y3d_trackfloat.h"
#include "y3d_trackquatf.h"
#include "y3d_trackvector3f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using Bytes = std::vector<unsigned char>;
using Key = y3d::TrackBlenderFloat::Key;

namespace {

// Both handles lie one time unit from the point at the point's own value, so tangents are flat.
// That fixed reach matters for Bezier channels, whose handles are shortened on loading when a
// neighbouring pair overlaps.
Key key(float t, float v) {
    Key k;
    k.mLeftTime = t - 1;
    k.mLeftValue = v;
    k.mTime = t;
    k.mValue = v;
    k.mRightTime = t + 1;
    k.mRightValue = v;
    return k;
}

// Leaves mBaseValue alone, so a test may set the base before or after the keys.
void setKeys(y3d::TrackBlenderFloat& channel, int interpolation, int extrapolation, std::vector<Key> keys) {
    channel.mInterpolation = interpolation;
    channel.mExtrapolation = extrapolation;
    channel.mKeys = std::move(keys);
}

// Bytes of a scene file (flags 1) whose first top-level chunk is the track.
struct TrackBytes {
    // The header is the four tag letters and two version bytes, so the first chunk's identifier
    // starts at offset 6.
    TrackBytes() {
        for (char c : {'Y', '3', 'D', 'F'}) {
            mBytes.push_back(static_cast<unsigned char>(c));
        }
        mBytes.push_back(0);
        mBytes.push_back(4);
    }

    Bytes mBytes;
    // Offset of the open chunk's length field. There is only one, so chunks can't be nested
    // through open and close; an inner chunk's length has to be put by hand.
    size_t mLengthAt = 0;

    // Puts a zero length as a placeholder, which close overwrites once the payload size is known.
    void open(std::uint16_t id) {
        put16(id);
        mLengthAt = mBytes.size();
        put32(0);
    }
    // The length counts only the payload, without the identifier or the length field. A quaternion
    // base alone gives 2 + 16 = 18, stored low byte first.
    void close() {
        const std::uint32_t length = static_cast<std::uint32_t>(mBytes.size() - mLengthAt - 4);
        for (int i = 0; i < 4; ++i) {
            mBytes[mLengthAt + i] = static_cast<unsigned char>(length >> (8 * i));
        }
    }
    void put16(std::uint16_t v) {
        mBytes.push_back(static_cast<unsigned char>(v));
        mBytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void put32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            mBytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    }
    // Copies each float's bit pattern and lets put32 order the bytes, so the result doesn't depend
    // on the host's byte order.
    void putFloats(std::initializer_list<float> values) {
        for (float f : values) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put32(bits);
        }
    }
};

// Hands the first top-level chunk of the bytes to the track, as an owner does.
template <class Track> void load(Track& track, const Bytes& bytes) {
    ChunkLib::ReadBuffer reader(bytes.data(), static_cast<unsigned>(bytes.size()), 1);
    // ASSERT_NE returns from the enclosing function on failure, which is why load returns void. It
    // ends only load, and the calling test carries on.
    ASSERT_NE(reader.openChunk(), 0);
    track.loadChunk(reader);
    reader.closeChunk();
}

// The result includes the file header, so it can go straight to load.
template <class Track> Bytes written(const Track& track, std::uint16_t id) {
    ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
    track.writeChunk(writer, id);
    return writer.getData();
}

// One identifier serves every track type, because load only requires it to be nonzero and leaves
// the choice of track to the caller.
template <class Track> Track roundTrip(const Track& track) {
    Track back;
    load(back, written(track, 0xFA00));
    return back;
}

void expectSameChannel(const y3d::TrackBlenderFloat& a, const y3d::TrackBlenderFloat& b, const char* name) {
    EXPECT_EQ(a.mBaseValue, b.mBaseValue) << name;
    EXPECT_EQ(a.mInterpolation, b.mInterpolation) << name;
    EXPECT_EQ(a.mExtrapolation, b.mExtrapolation) << name;
    // Must stop here on a mismatch, since the loop indexes both key lists by the size of a.
    ASSERT_EQ(a.mKeys.size(), b.mKeys.size()) << name;
    for (size_t i = 0; i < a.mKeys.size(); ++i) {
        // Compares bits rather than values, so even 0 and -0 would count as different.
        EXPECT_EQ(std::memcmp(&a.mKeys[i], &b.mKeys[i], sizeof(Key)), 0) << name << " key " << i;
    }
}

} // namespace

TEST(Tracks, Defaults) {
    const y3d::TrackQuatf rotation;
    EXPECT_FALSE(rotation.mEuler);
    EXPECT_EQ(rotation.mW.mBaseValue, 1.0f);
    EXPECT_EQ(rotation.mX.mBaseValue, 0.0f);
    EXPECT_TRUE(rotation.isStatic());
    const y3d::TrackColor4f colour;
    EXPECT_EQ(colour.getValue(3.0f), y3d::Color4f(0, 0, 0, 0));
    const y3d::TrackVector3f location;
    EXPECT_EQ(location.getValue(3.0f), MathBase::Vector3f(0, 0, 0));
    EXPECT_EQ(y3d::TrackFloat().mValue.getValue(1.0f), 0.0f);
}

// The payload is 6 bytes: the two-byte identifier 0xF004 and 1.5f, which is 0x3FC00000 with its
// low byte first. The base item has no length field, and the keyless channel adds nothing.
TEST(Tracks, FloatTrackWithoutKeysHoldsOnlyItsBase) {
    y3d::TrackFloat lens;
    lens.mValue.mBaseValue = 1.5f;
    const Bytes bytes = written(lens, 0xFA40);
    const Bytes expected = {'Y', '3', 'D', 'F',  0,    4,    0x40, 0xFA, 6,
                            0,   0,   0,   0x04, 0xF0, 0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(bytes, expected);
}

TEST(Tracks, RoundTripKeepsBasesModesAndKeys) {
    y3d::TrackFloat energy;
    energy.mValue.mBaseValue = 2.0f;
    setKeys(energy.mValue, 1, 3, {key(0, 1), key(5, 2)});
    expectSameChannel(roundTrip(energy).mValue, energy.mValue, "float");

    y3d::TrackVector3f location;
    location.mX.mBaseValue = 1;
    location.mY.mBaseValue = 2;
    location.mZ.mBaseValue = 3;
    // Keys 2 apart with handles of 1 + 1 just fit, so loading this Bezier channel leaves them
    // unchanged and the bitwise comparison holds.
    setKeys(location.mY, 2, 1, {key(0, 0), key(2, 4), key(4, 0)});
    const y3d::TrackVector3f locationBack = roundTrip(location);
    expectSameChannel(locationBack.mX, location.mX, "x");
    expectSameChannel(locationBack.mY, location.mY, "y");
    expectSameChannel(locationBack.mZ, location.mZ, "z");

    y3d::TrackColor4f colour;
    colour.mR.mBaseValue = 0.1f;
    colour.mG.mBaseValue = 0.2f;
    colour.mB.mBaseValue = 0.3f;
    colour.mA.mBaseValue = 0.4f;
    // G and B stay without keys, so their modes are the defaults on both sides of the comparison.
    setKeys(colour.mR, 0, 2, {key(1, 1)});
    setKeys(colour.mA, 1, 0, {key(1, 1), key(3, 0)});
    const y3d::TrackColor4f colourBack = roundTrip(colour);
    expectSameChannel(colourBack.mR, colour.mR, "r");
    expectSameChannel(colourBack.mG, colour.mG, "g");
    expectSameChannel(colourBack.mB, colour.mB, "b");
    expectSameChannel(colourBack.mA, colour.mA, "a");

    y3d::TrackQuatf rotation;
    // Already of unit length, so normalising keeps the numbers exact for the equality checks.
    rotation.setBaseValue(MathBase::Quatf(0, 0, 1, 0));
    // These handles overlap, 1 + 1 over a distance of 1, but only Bezier channels have theirs
    // shortened on loading.
    setKeys(rotation.mW, 1, 0, {key(0, 1), key(1, 0)});
    setKeys(rotation.mZ, 1, 0, {key(0, 0), key(1, 1)});
    const y3d::TrackQuatf rotationBack = roundTrip(rotation);
    EXPECT_FALSE(rotationBack.mEuler);
    expectSameChannel(rotationBack.mW, rotation.mW, "w");
    expectSameChannel(rotationBack.mX, rotation.mX, "x");
    expectSameChannel(rotationBack.mY, rotation.mY, "y");
    expectSameChannel(rotationBack.mZ, rotation.mZ, "z");
}

TEST(Tracks, EulerRotationLosesChannelWOnTheWayBack) {
    y3d::TrackQuatf rotation;
    rotation.mEuler = true;
    rotation.mW.mBaseValue = 0.25f;
    rotation.mX.mBaseValue = 0.5f;
    rotation.mZ.mBaseValue = -1.0f;
    setKeys(rotation.mW, 1, 0, {key(0, 1), key(1, 0)});
    setKeys(rotation.mX, 1, 0, {key(0, 0), key(1, 1)});
    const y3d::TrackQuatf back = roundTrip(rotation);
    EXPECT_TRUE(back.mEuler);
    // The values of a fresh track: neither the base 0.25 nor the two keys of w came back.
    EXPECT_EQ(back.mW.mBaseValue, 1.0f);
    EXPECT_TRUE(back.mW.mKeys.empty());
    expectSameChannel(back.mX, rotation.mX, "x");
    expectSameChannel(back.mZ, rotation.mZ, "z");
}

TEST(Tracks, QuaternionBaseIsNormalisedAndALastBaseDecidesTheMode) {
    TrackBytes quat;
    quat.open(0xFA10);
    quat.put16(0xF007);
    // Stored as w, x, y, z. The length is 5, so x becomes 3 / 5 and z becomes 4 / 5.
    quat.putFloats({0, 3, 0, 4});
    quat.close();
    y3d::TrackQuatf rotation;
    load(rotation, quat.mBytes);
    EXPECT_FALSE(rotation.mEuler);
    EXPECT_FLOAT_EQ(rotation.mX.mBaseValue, 0.6f);
    EXPECT_FLOAT_EQ(rotation.mZ.mBaseValue, 0.8f);

    // Euler after quaternion: Euler mode, and keys on w no longer matter.
    TrackBytes both;
    both.open(0xFA10);
    both.put16(0xF007);
    both.putFloats({1, 0, 0, 0});
    both.put16(0xFB00);
    // Two mode bytes and two keys of six floats, 24 bytes each. Unlike the base items, a channel
    // chunk carries a length.
    both.put32(2 + 48);
    both.mBytes.push_back(1);
    both.mBytes.push_back(0);
    both.putFloats({-1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 1});
    both.put16(0xF006);
    both.putFloats({0.1f, 0.2f, 0.3f});
    both.close();
    y3d::TrackQuatf euler;
    load(euler, both.mBytes);
    EXPECT_TRUE(euler.mEuler);
    EXPECT_EQ(euler.mW.mKeys.size(), 2u);
    EXPECT_FLOAT_EQ(euler.mY.mBaseValue, 0.2f);
    EXPECT_TRUE(euler.isStatic());
    // The keys on w were loaded and kept, so leaving Euler mode makes them count again.
    euler.mEuler = false;
    EXPECT_FALSE(euler.isStatic());
}

TEST(Tracks, QuaternionBaseWithoutDirectionThrows) {
    // Covers zero, a length too small to normalise, and the two non-finite cases.
    for (float scale : {0.0f, 1e-11f, NAN, INFINITY}) {
        TrackBytes bytes;
        bytes.open(0xFA10);
        bytes.put16(0xF007);
        bytes.putFloats({scale, 0, 0, 0});
        bytes.close();
        y3d::TrackQuatf rotation;
        EXPECT_THROW(load(rotation, bytes.mBytes), y3d::Exception) << scale;
    }
    // Short but above the limit: normalised.
    y3d::TrackQuatf tiny;
    // The length is 5e-9, so the limit lies between 1e-11 and this.
    tiny.setBaseValue(MathBase::Quatf(0, 0, 3e-9f, 4e-9f));
    EXPECT_FLOAT_EQ(tiny.mY.mBaseValue, 0.6f);
    EXPECT_FLOAT_EQ(tiny.mZ.mBaseValue, 0.8f);
}

TEST(Tracks, TruncatedBasesFillTheMissingComponentsWithTheIdentity) {
    // The file ends two floats into the quaternion base: (0.5, 0.5, 0, 0) -> normalised.
    TrackBytes quat;
    quat.open(0xFA10);
    quat.put16(0xF007);
    quat.putFloats({0.5f, 0.5f});
    quat.close();
    y3d::TrackQuatf rotation;
    load(rotation, quat.mBytes);
    // The length of (0.5, 0.5, 0, 0) is sqrt(0.5), and 0.5 / sqrt(0.5) is sqrt(0.5) again.
    EXPECT_FLOAT_EQ(rotation.mW.mBaseValue, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(rotation.mX.mBaseValue, std::sqrt(0.5f));
    EXPECT_EQ(rotation.mY.mBaseValue, 0.0f);

    // Only w is missing a byte: it reads as the identity's 1.
    TrackBytes onlyPartOfW;
    onlyPartOfW.open(0xFA10);
    onlyPartOfW.put16(0xF007);
    onlyPartOfW.mBytes.push_back(0);
    onlyPartOfW.close();
    y3d::TrackQuatf identity;
    // Cleared first, so that the 1 expected below must come from loading and not from the
    // constructor.
    identity.mW.mBaseValue = 0.0f;
    load(identity, onlyPartOfW.mBytes);
    EXPECT_EQ(identity.mW.mBaseValue, 1.0f);

    TrackBytes vector;
    vector.open(0xFA00);
    vector.put16(0xF006);
    vector.putFloats({7});
    vector.close();
    y3d::TrackVector3f location;
    // A nonzero start shows that a missing component is overwritten with 0 rather than left as it
    // was.
    location.mY.mBaseValue = 5.0f;
    load(location, vector.mBytes);
    EXPECT_EQ(location.mX.mBaseValue, 7.0f);
    EXPECT_EQ(location.mY.mBaseValue, 0.0f);
}

TEST(Tracks, UnknownItemsAreSkippedAndLaterChunksReplaceEarlierOnes) {
    TrackBytes bytes;
    bytes.open(0xFA20);
    bytes.put16(0xF004); // not this track's base: skipped
    bytes.putFloats({9});
    bytes.put16(0xF006);
    bytes.putFloats({1, 2, 3});
    bytes.put16(0x1230); // unknown, with a length field
    bytes.put32(2);
    // The two payload bytes of the unknown chunk. If its length were ignored, they would be taken
    // for the next identifier.
    bytes.put16(0xFFFF);
    bytes.put16(0xF006);
    bytes.putFloats({4, 5, 6});
    bytes.close();
    y3d::TrackVector3f scale;
    load(scale, bytes.mBytes);
    EXPECT_EQ(scale.getValue(0), MathBase::Vector3f(4, 5, 6));
}

struct StaticCase {
    const char* name;
    bool euler;
    int channel; // 0 w, 1 x, 2 y, 3 z
    size_t keys; // how many keys that channel gets
    // Matters even with a single key: only mode 0 lets such a channel count as static.
    int extrapolation;
    bool expected;
};

TEST(Tracks, IsStatic) {
    const StaticCase cases[] = {
        {"no keys", false, 1, 0, 0, true},
        {"one key, held", false, 2, 1, 0, true},
        {"one key, extrapolated", false, 2, 1, 1, false},
        {"one key, cyclic", false, 3, 1, 2, false},
        {"one key, cyclic offset", false, 0, 1, 3, false},
        {"two keys on w", false, 0, 2, 0, false},
        {"two keys on w, Euler mode", true, 0, 2, 0, true},
        {"two keys on x, Euler mode", true, 1, 2, 0, false},
    };
    for (const StaticCase& c : cases) {
        y3d::TrackQuatf rotation;
        rotation.mEuler = c.euler;
        // The order must match the numbering of StaticCase::channel.
        y3d::TrackBlenderFloat* channels[4] = {&rotation.mW, &rotation.mX, &rotation.mY, &rotation.mZ};
        std::vector<Key> keys;
        for (size_t i = 0; i < c.keys; ++i) {
            keys.push_back(key(static_cast<float>(i), static_cast<float>(i)));
        }
        setKeys(*channels[c.channel], 1, c.extrapolation, keys);
        EXPECT_EQ(rotation.isStatic(), c.expected) << c.name;
    }
}

TEST(Tracks, CopiesAreIndependentValues) {
    y3d::TrackVector3f original;
    setKeys(original.mX, 1, 0, {key(0, 0), key(1, 10)});
    y3d::TrackVector3f copy = original;
    // Changed after the copy was made. Halfway along the linear segment the original still gives
    // (0 + 10) / 2 = 5, while the copy gives (0 + 20) / 2 = 10.
    copy.mX.mKeys[1].mValue = 20;
    EXPECT_FLOAT_EQ(original.mX.getValue(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(copy.mX.getValue(0.5f), 10.0f);
}
