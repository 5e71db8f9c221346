#ifndef SND_RESAMPLER_H
#define SND_RESAMPLER_H

#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace Sound {

class Decoder;

// Pulls stereo frames from a decoder at its own rate and hands them out at the
// mix rate. Throws Sound::Exception when the converter cannot be made.
class Resampler {
public:
    Resampler(Decoder& decoder, int outputRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Up to frames output frames; 0 once the decoder and the converter are
    // both drained.
    int read(float* out, int frames);

    // Forgets what is buffered: call after seeking the decoder.
    void reset();

private:
    Decoder& mDecoder;
    SRC_STATE* mState = nullptr;
    double mRatio;
    std::vector<float> mInput; // stereo frames read but not yet converted
    long mInputStart = 0;      // first unconverted frame in mInput
    long mInputFrames = 0;     // frames held in mInput
    bool mDecoderDone = false;
    bool mDrained = false;
};

} // namespace Sound

#endif
