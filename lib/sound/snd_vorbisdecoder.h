#ifndef SND_VORBISDECODER_H
#define SND_VORBISDECODER_H

#include "snd_decoder.h"
#include "snd_memoryreader.h"

#include <vorbis/vorbisfile.h>

namespace Sound {

// Ogg Vorbis through vorbisfile, reading the caller's bytes in place.
// Sample-exact length and seeking come from the Ogg page positions.
class VorbisDecoder : public Decoder {
public:
    VorbisDecoder(const unsigned char* data, long long size);
    ~VorbisDecoder() override;

    static bool looksLike(const unsigned char* data, long long size);

    int getRate() const override { return mRate; }
    long long getLengthFrames() const override { return mFrames; }
    int read(float* out, int frames) override;
    bool seek(long long frame) override;

private:
    MemoryReader mReader;
    OggVorbis_File mFile;
    int mRate = 0;
    long long mFrames = 0;
    bool mBroken = false;
};

} // namespace Sound

#endif
