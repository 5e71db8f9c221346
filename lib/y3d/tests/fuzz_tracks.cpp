// Walks any bytes as a scene file's chunk tree and loads every track chunk it
// meets as the owners do, then evaluates the channels at awkward times and writes
// the tracks back.
#include "y3d_exception.h"
#include "y3d_trackcolor4f.h"
#include "y3d_trackfloat.h"
#include "y3d_trackquatf.h"
#include "y3d_trackvector3f.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void evaluate(const y3d::TrackBlenderFloat& channel) {
    const float inf = std::numeric_limits<float>::infinity();
    const float times[] = {-inf, -1e30f, -10.0f, -0.5f, 0.0f, 0.5f, 7.0f, 1e30f, inf};
    for (float t : times) {
        channel.getValue(t);
    }
    size_t n = 0;
    for (const y3d::TrackBlenderFloat::Key& key : channel.mKeys) {
        if (++n > 32) {
            break;
        }
        channel.getValue(key.mTime);
        channel.getValue(key.mTime - 0.5f);
        channel.getValue(key.mTime + 0.5f);
    }
    // Either no segment was searched, or one of the keys' segments is remembered.
    const int segment = channel.mLastSegment;
    check(segment == -1 || (segment >= 0 && segment + 1 < static_cast<int>(channel.mKeys.size())),
          "remembered segment outside the keys");
}

template <class Track> void roundTrip(const Track& track, ChunkLib::uint16 id) {
    ChunkLib::WriteBuffer writer("Y3DF", 0, 4, 1);
    track.writeChunk(writer, id);
    check(writer.getDepth() == 0, "writer left a chunk open");
    const std::vector<unsigned char>& data = writer.getData();
    ChunkLib::ReadBuffer reader(data.data(), static_cast<unsigned>(data.size()), 1);
    check(reader.openChunk() == id, "written track not found");
    Track back;
    back.loadChunk(reader);
}

void loadTrack(ChunkLib::ReadBuffer& buffer, ChunkLib::uint16 id) {
    switch (id) {
    case 0xFA00:
    case 0xFA20: {
        y3d::TrackVector3f track;
        track.loadChunk(buffer);
        evaluate(track.mX);
        evaluate(track.mY);
        evaluate(track.mZ);
        roundTrip(track, id);
        break;
    }
    case 0xFA10: {
        y3d::TrackQuatf track;
        try {
            track.loadChunk(buffer);
        } catch (const y3d::Exception&) {
            return; // a base without direction: the owner drops the object
        }
        track.isStatic();
        evaluate(track.mW);
        evaluate(track.mX);
        evaluate(track.mY);
        evaluate(track.mZ);
        roundTrip(track, id);
        break;
    }
    case 0xFA30: {
        y3d::TrackColor4f track;
        track.loadChunk(buffer);
        evaluate(track.mR);
        evaluate(track.mG);
        evaluate(track.mB);
        evaluate(track.mA);
        roundTrip(track, id);
        break;
    }
    default: {
        y3d::TrackFloat track;
        track.loadChunk(buffer);
        evaluate(track.mValue);
        roundTrip(track, id);
        break;
    }
    }
}

void walk(ChunkLib::ReadBuffer& buffer, size_t depth) {
    while (const ChunkLib::uint16 id = buffer.openChunk()) {
        const bool track = (id & 0xFF0F) == 0xFA00 || id == 0x5150 || id == 0x5160;
        if (track) {
            loadTrack(buffer, id);
        } else if ((id & 15) == 0 && depth < 64) {
            walk(buffer, depth + 1);
        }
        // Whatever a loader left open is closed back to this level, as loaders do.
        while (buffer.getDepth() > depth + 1) {
            buffer.closeChunk();
        }
        buffer.closeChunk();
        check(buffer.getDepth() == depth, "depth after a close");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Evaluation reports odd segments on standard output; keep the fuzzer quiet.
    if (!std::freopen("/dev/null", "w", stdout)) {
        return 0;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    ChunkLib::ReadBuffer buffer(data, static_cast<unsigned>(size), 1);
    walk(buffer, 0);
    return 0;
}
