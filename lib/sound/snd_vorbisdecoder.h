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

    // What the first page's first packet shows of an Ogg stream: a Vorbis
    // identification header, another codec's header, or nothing yet (cut).
    enum class FirstPacket { Vorbis, Other, Cut };
    static FirstPacket firstPacketOf(const unsigned char* data, long long size);

    // How the bytes hold up as a chain of Ogg pages: whole pages to the end,
    // the last of them ending its stream; cut off inside a page or after one
    // that does not end the stream; or broken, a page followed by no page.
    enum class Pages { Whole, Cut, Broken };
    static Pages pagesOf(const unsigned char* data, long long size);

    int getRate() const override { return mRate; }
    long long getLengthFrames() const override { return mFrames; }
    int read(float* out, int frames) override;
    bool seek(long long frame) override;

private:
    static constexpr long long kPageHeaderSize = 27;
    static constexpr unsigned char kEndOfStream = 0x04;
    // The furthest a first page's body can begin, and the 7 bytes of its header.
    static constexpr long long kFirstHeaderWindow = kPageHeaderSize + 255 + 7;

    // Throws the error for headers vorbisfile refused with result.
    [[noreturn]] static void refuseHeaders(const unsigned char* data, long long size, int result);
    static const char* errorText(int result);

    MemoryReader mReader;
    OggVorbis_File mFile;
    int mRate = 0;
    long long mFrames = 0;
    bool mBroken = false;
};

} // namespace Sound

#endif
