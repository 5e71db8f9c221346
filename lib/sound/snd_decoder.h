#ifndef SND_DECODER_H
#define SND_DECODER_H

namespace Sound {

// One compressed or raw stream, decoded on demand into interleaved stereo
// float frames at the stream's own rate (mono is doubled). Opening is the
// constructor of each format's class and throws Sound::Exception; after that
// nothing throws: a read that meets damage ends the stream.
class Decoder {
public:
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    virtual ~Decoder() {}

    virtual int getRate() const = 0;
    virtual long long getLengthFrames() const = 0;

    // Up to frames frames into out (2 floats each); 0 at the end.
    virtual int read(float* out, int frames) = 0;

    // Moves to frame (0 <= frame <= length); false if the stream cannot go
    // there, in which case reading ends.
    virtual bool seek(long long frame) = 0;
};

// Picks the decoder by the stream's first bytes. Throws Sound::Exception.
Decoder* openDecoder(const unsigned char* data, long long size, bool accurateMp3);

} // namespace Sound

#endif
