#include "snd_wavdecoder.h"

#include "snd_api.h"
#include "snd_exception.h"

#include <cstring>

namespace Sound {

namespace {

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters.
unsigned int le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
unsigned long le32(const unsigned char* p) {
    return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

const unsigned int kFormatPcm = 1;
const unsigned int kFormatFloat = 3;
const unsigned int kFormatExtensible = 0xFFFE;

} // namespace

bool WavDecoder::looksLike(const unsigned char* data, long long size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

WavDecoder::WavDecoder(const unsigned char* data, long long size) {
    if (!looksLike(data, size))
        throw Exception(SND_ERR_UNKNOWN_FORMAT, "not a RIFF WAVE stream");

    const unsigned char* fmt = nullptr;
    long long fmtSize = 0;
    long long dataStart = -1, dataSize = 0, declaredDataSize = 0;
    long long at = 12;
    while (at + 8 <= size && (fmt == nullptr || dataStart < 0)) {
        const unsigned char* chunk = data + at;
        const long long chunkSize = static_cast<long long>(le32(chunk + 4));
        const long long body = at + 8;
        const long long available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && fmt == nullptr) {
            if (chunkSize < 16)
                throw Exception(SND_ERR_DAMAGED_WAV, "its 'fmt ' chunk is %lld bytes, needs 16", chunkSize);
            if (available < 16)
                throw Exception(SND_ERR_DAMAGED_WAV, "it ends inside its 'fmt ' chunk");
            fmt = data + body;
            fmtSize = chunkSize < available ? chunkSize : available;
        } else if (std::memcmp(chunk, "data", 4) == 0 && dataStart < 0) {
            dataStart = body;
            declaredDataSize = chunkSize;
            dataSize = chunkSize < available ? chunkSize : available; // a cut file plays what is there
        }
        at = body + chunkSize + (chunkSize & 1);
    }
    // A walk that stops off a chunk boundary has run into the end of the bytes.
    const bool cut = at != size;
    if (fmt == nullptr)
        throw Exception(SND_ERR_DAMAGED_WAV,
                        cut ? "it ends before its 'fmt ' chunk" : "it has no 'fmt ' chunk");
    if (dataStart < 0)
        throw Exception(SND_ERR_DAMAGED_WAV,
                        cut ? "it ends before its 'data' chunk" : "it has no 'data' chunk");

    unsigned int format = le16(fmt);
    mChannels = static_cast<int>(le16(fmt + 2));
    const unsigned long rate = le32(fmt + 4);
    mBlockAlign = static_cast<int>(le16(fmt + 12));
    const int bits = static_cast<int>(le16(fmt + 14));
    if (format == kFormatExtensible) {
        if (fmtSize < 26)
            throw Exception(SND_ERR_DAMAGED_WAV, "its extensible format lacks the sub-format");
        format = le16(fmt + 24);
    }
    if (format != kFormatPcm && format != kFormatFloat)
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "its sample format %u is not PCM", format);
    if (mChannels < 1 || mChannels > 2)
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "it has %d channels; mono or stereo only", mChannels);
    if (rate < 1000 || rate > 384000)
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "its sample rate %lu is out of range", rate);
    mRate = static_cast<int>(rate);
    mFloat = format == kFormatFloat;
    const bool bitsOk =
        mFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk)
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "its samples of %d bits are not supported", bits);
    mBytesPerSample = bits / 8;
    if (mBlockAlign != mBytesPerSample * mChannels)
        throw Exception(SND_ERR_DAMAGED_WAV, "its block size %d does not match %d channels of %d bits",
                        mBlockAlign, mChannels, bits);

    mSamples = data + dataStart;
    mFrames = dataSize / mBlockAlign;
    if (mFrames <= 0 && declaredDataSize >= mBlockAlign)
        throw Exception(SND_ERR_DAMAGED_WAV, "it ends before its first sample frame");
    if (mFrames <= 0)
        throw Exception(SND_ERR_EMPTY_STREAM, "it holds no sample frames");
}

float WavDecoder::sampleAt(const unsigned char* p) const {
    if (mFloat) {
        if (mBytesPerSample == 4) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (mBytesPerSample) {
    case 1:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1.0 and 255 about 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 2:
        return static_cast<short>(le16(p)) / 32768.0f;
    case 3: {
        long v = static_cast<long>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Extends the sign from 24 bits: 0xFFFFFF becomes -1 and 0x800000 becomes -8388608.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v / 8388608.0);
    }
    default:
        return static_cast<float>(static_cast<int>(le32(p)) / 2147483648.0);
    }
}

int WavDecoder::read(float* out, int frames) {
    int n = 0;
    while (n < frames && mPosition < mFrames) {
        const unsigned char* frame = mSamples + mPosition * mBlockAlign;
        const float left = sampleAt(frame);
        const float right = mChannels == 2 ? sampleAt(frame + mBytesPerSample) : left;
        out[2 * n] = left;
        out[2 * n + 1] = right;
        ++n;
        ++mPosition;
    }
    return n;
}

bool WavDecoder::seek(long long frame) {
    // A frame equal to mFrames is accepted; the next read then returns 0.
    if (frame < 0 || frame > mFrames)
        return false;
    mPosition = frame;
    return true;
}

} // namespace Sound
