#ifndef SND_WAVDECODER_H
#define SND_WAVDECODER_H

#include "snd_decoder.h"

namespace Sound {

// RIFF WAVE with integer PCM (8, 16, 24 or 32 bits) or float samples (32 or
// 64 bits), mono or stereo. A data chunk that runs past the end of the bytes
// is cut to the whole frames that are there.
class WavDecoder : public Decoder {
public:
    WavDecoder(const unsigned char* data, long long size);

    static bool looksLike(const unsigned char* data, long long size);

    int getRate() const override { return mRate; }
    long long getLengthFrames() const override { return mFrames; }
    int read(float* out, int frames) override;
    bool seek(long long frame) override;

private:
    float sampleAt(const unsigned char* p) const;

    const unsigned char* mSamples = nullptr;
    long long mFrames = 0;
    long long mPosition = 0;
    int mRate = 0;
    int mChannels = 0;
    int mBytesPerSample = 0;
    int mBlockAlign = 0;
    bool mFloat = false;
};

} // namespace Sound

#endif
