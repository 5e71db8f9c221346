#ifndef SND_MP3DECODER_H
#define SND_MP3DECODER_H

#include "snd_decoder.h"
#include "snd_memoryreader.h"

struct mpg123_handle_struct;

namespace Sound {

// MPEG audio layer III (and I/II) through mpg123, reading the caller's bytes
// in place, decoded to float stereo. With accurate set the whole stream is
// scanned at open, so length and seeking are exact to the sample (encoder
// delay and padding removed where the stream states them).
class Mp3Decoder : public Decoder {
public:
    Mp3Decoder(const unsigned char* data, long long size, bool accurate);
    ~Mp3Decoder() override;

    // An ID3v2 tag or an MPEG frame sync at the first byte.
    static bool looksLike(const unsigned char* data, long long size);

    int getRate() const override { return mRate; }
    long long getLengthFrames() const override { return mFrames; }
    int read(float* out, int frames) override;
    bool seek(long long frame) override;

private:
    MemoryReader mReader;
    mpg123_handle_struct* mHandle = nullptr;
    int mRate = 0;
    long long mFrames = 0;
    bool mEnded = false;
};

} // namespace Sound

#endif
