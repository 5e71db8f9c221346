#ifndef SND_MIXER_H
#define SND_MIXER_H

#include <vector>

namespace Sound {

class Stream;

// The channels, the global mute and the mix into 16-bit stereo. Pure logic:
// the device calls mix() from its callback under SDL's audio lock, and the
// program's calls take the same lock. It refers to the streams it plays and
// owns none of them.
class Mixer {
public:
    explicit Mixer(int channelCount);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // FSOUND_FREE (-1) takes the first free channel; a stream already playing
    // keeps its channel. Returns the channel, or -1 when none is free or the
    // channel number is out of range.
    int play(int channel, Stream* stream);
    void stop(Stream* stream);
    bool isPlaying(const Stream* stream) const;

    void setMute(bool mute) { mMute = mute; }
    bool isMuted() const { return mMute; }

    // Renders every playing stream (time advances also while muted) and
    // writes their sum, clipped, as frames interleaved stereo samples.
    void mix(short* out, int frames);

private:
    std::vector<Stream*> mChannels;
    std::vector<float> mSum;
    std::vector<float> mScratch;
    bool mMute = false;
};

} // namespace Sound

#endif
