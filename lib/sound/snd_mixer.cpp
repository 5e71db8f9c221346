/*
 * Adds up the streams on the channels and converts the sum to 16-bit stereo. play and stop only
 * change the pointers in mChannels, and mix walks them on each pass, so both sides must hold the
 * device lock. A stream must be stopped before it is destroyed, or mix would call a dead object.
 */
#include "snd_mixer.h"

#include "snd_api.h"
#include "snd_assert.h"
#include "snd_stream.h"

#include <cmath>

namespace Sound {

namespace {

// Fixes the size of mSum and mScratch at construction, so mix allocates nothing itself.
const int kChunkFrames = 1024;

// Limits before the cast, as converting an out-of-range float to short is undefined: 0.5 gives
// 16384, while 1.0 scales to 32768 and becomes 32767.
short toSample(float v) {
    const float scaled = std::nearbyint(v * 32768.0f);
    if (!(scaled > -32768.0f))
        return -32768; // also not-a-number
    if (scaled > 32767.0f)
        return 32767;
    return static_cast<short>(scaled);
}

} // namespace

Mixer::Mixer(int channelCount)
    : mChannels(channelCount, nullptr), mSum(2 * kChunkFrames), mScratch(2 * kChunkFrames) {
    SND_ASSERT(channelCount > 0);
}

int Mixer::play(int channel, Stream* stream) {
    SND_ASSERT(stream != nullptr);
    const int count = static_cast<int>(mChannels.size());
    // A stream on two channels would be rendered twice per pass and run at double speed.
    for (int i = 0; i < count; ++i)
        if (mChannels[i] == stream)
            return i;
    if (channel == FSOUND_FREE) {
        for (int i = 0; i < count; ++i)
            if (mChannels[i] == nullptr) {
                mChannels[i] = stream;
                return i;
            }
        return -1;
    }
    if (channel < 0 || channel >= count)
        return -1;
    mChannels[channel] = stream; // whatever played there stops
    return channel;
}

void Mixer::stop(Stream* stream) {
    for (Stream*& playing : mChannels)
        if (playing == stream)
            playing = nullptr;
}

bool Mixer::isPlaying(const Stream* stream) const {
    for (const Stream* playing : mChannels)
        if (playing == stream)
            return true;
    return false;
}

void Mixer::mix(short* out, int frames) {
    while (frames > 0) {
        // A request for 2500 frames runs as 1024, 1024 and 452.
        const int n = frames < kChunkFrames ? frames : kChunkFrames;
        for (int i = 0; i < 2 * n; ++i)
            mSum[i] = 0.0f;
        for (Stream* stream : mChannels) {
            if (stream == nullptr)
                continue;
            // render has to fill all 2 * n floats, as mScratch still holds the previous stream's
            // samples.
            stream->render(mScratch.data(), n);
            for (int i = 0; i < 2 * n; ++i)
                mSum[i] += mScratch[i];
        }
        for (int i = 0; i < 2 * n; ++i)
            out[i] = mMute ? 0 : toSample(mSum[i]);
        out += 2 * n;
        frames -= n;
    }
}

} // namespace Sound
