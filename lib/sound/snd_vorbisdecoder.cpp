#include "snd_vorbisdecoder.h"

#include "snd_api.h"
#include "snd_exception.h"

#include <algorithm>
#include <cstring>

namespace Sound {

namespace {

// Works like fread: vorbisfile expects a count of whole items, not bytes, hence the division by
// size.
size_t readCallback(void* out, size_t size, size_t count, void* source) {
    if (size == 0)
        return 0;
    return static_cast<MemoryReader*>(source)->read(out, size * count) / size;
}

int seekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<MemoryReader*>(source)->seek(offset, whence) ? 0 : -1;
}

long tellCallback(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->tell());
}

// The bytes belong to the caller: nothing to close.
const ov_callbacks kCallbacks = {readCallback, seekCallback, nullptr, tellCallback};

// Bounded retries over holes in the data, so a damaged stream cannot spin.
const int kMaxHoles = 64;

} // namespace

bool VorbisDecoder::looksLike(const unsigned char* data, long long size) {
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

VorbisDecoder::FirstPacket VorbisDecoder::firstPacketOf(const unsigned char* data, long long size) {
    // Looked for anywhere the first page's body can begin, so that a damaged
    // segment count does not hide the header.
    static const unsigned char kVorbisHeader[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    const long long window = size < kFirstHeaderWindow ? size : kFirstHeaderWindow;
    const unsigned char* end = data + window;
    if (std::search(data, end, kVorbisHeader, kVorbisHeader + sizeof(kVorbisHeader)) != end)
        return FirstPacket::Vorbis;
    if (size < kPageHeaderSize || size < kPageHeaderSize + data[kPageHeaderSize - 1] + 7)
        return FirstPacket::Cut;
    return FirstPacket::Other;
}

VorbisDecoder::Pages VorbisDecoder::pagesOf(const unsigned char* data, long long size) {
    long long at = 0;
    bool lastEnds = false;
    while (at < size) {
        if (size - at < 4)
            return Pages::Cut;
        if (std::memcmp(data + at, "OggS", 4) != 0)
            return Pages::Broken;
        if (size - at < kPageHeaderSize)
            return Pages::Cut;
        const int segments = data[at + kPageHeaderSize - 1];
        if (size - at < kPageHeaderSize + segments)
            return Pages::Cut;
        long long length = kPageHeaderSize + segments;
        for (int i = 0; i < segments; ++i)
            length += data[at + kPageHeaderSize + i];
        if (size - at < length)
            return Pages::Cut;
        lastEnds = (data[at + 5] & kEndOfStream) != 0;
        at += length;
    }
    // Cut on a page boundary: the last page does not end the stream.
    return lastEnds ? Pages::Whole : Pages::Cut;
}

VorbisDecoder::VorbisDecoder(const unsigned char* data, long long size) : mReader(data, size) {
    std::memset(&mFile, 0, sizeof(mFile));
    const int result = ov_open_callbacks(&mReader, &mFile, nullptr, 0, kCallbacks);
    if (result < 0)
        refuseHeaders(data, size, result);

    const vorbis_info* info = ov_info(&mFile, -1);
    const ogg_int64_t total = ov_pcm_total(&mFile, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        const int channels = info != nullptr ? info->channels : 0;
        ov_clear(&mFile);
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "it has %d channels; mono or stereo only", channels);
    }
    if (info->rate < 1000 || info->rate > 384000) {
        const long rate = info->rate;
        ov_clear(&mFile);
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "its sample rate %ld is out of range", rate);
    }
    if (total <= 0) {
        ov_clear(&mFile);
        if (total < 0)
            throw Exception(SND_ERR_DAMAGED_OGG, "its length cannot be read (vorbisfile error %lld)",
                            static_cast<long long>(total));
        // Whole headers and no sample: an empty stream ends in a page that says
        // so, where a cut one just stops.
        const Pages pages = pagesOf(data, size);
        if (pages == Pages::Cut)
            throw Exception(SND_ERR_DAMAGED_OGG, "it ends before its first whole page of sound");
        if (pages == Pages::Broken)
            throw Exception(SND_ERR_DAMAGED_OGG, "its pages break off before its first sound");
        throw Exception(SND_ERR_EMPTY_STREAM, "it holds no sample");
    }
    mRate = static_cast<int>(info->rate);
    mFrames = total;
}

void VorbisDecoder::refuseHeaders(const unsigned char* data, long long size, int result) {
    // vorbisfile says "not Vorbis" as readily of a stream cut inside its first
    // page as of one carrying another codec; the first packet tells them apart.
    const FirstPacket first = firstPacketOf(data, size);
    if (first == FirstPacket::Other)
        throw Exception(SND_ERR_UNKNOWN_FORMAT, "an Ogg stream whose first packet is no Vorbis header");
    if (pagesOf(data, size) == Pages::Cut)
        throw Exception(SND_ERR_DAMAGED_OGG, "it ends inside its headers");
    throw Exception(SND_ERR_DAMAGED_OGG, "vorbisfile cannot read its headers: %s", errorText(result));
}

const char* VorbisDecoder::errorText(int result) {
    switch (result) {
    case OV_EREAD:
        return "a read failed";
    case OV_ENOTVORBIS:
        return "a header is missing";
    case OV_EBADHEADER:
        return "a header is invalid";
    case OV_EVERSION:
        return "the Vorbis version is unknown";
    case OV_EFAULT:
        return "its decoder failed";
    default:
        return "an unexpected error";
    }
}

VorbisDecoder::~VorbisDecoder() {
    ov_clear(&mFile);
}

int VorbisDecoder::read(float* out, int frames) {
    int n = 0;
    int holes = 0;
    while (n < frames && !mBroken) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&mFile, &pcm, frames - n, &link);
        // Decoding can go on past a hole. The 64th in one call is not retried: it falls through to
        // the test below and marks the stream broken.
        if (got == OV_HOLE && ++holes < kMaxHoles)
            continue;
        if (got <= 0) {
            mBroken = got < 0; // 0 is the plain end
            break;
        }
        // Chained Ogg streams may change their channel count from link to link, so it is looked up
        // for each block.
        const vorbis_info* info = ov_info(&mFile, link);
        const int channels = info != nullptr ? info->channels : 1;
        for (long i = 0; i < got; ++i) {
            out[2 * n] = pcm[0][i];
            out[2 * n + 1] = channels >= 2 ? pcm[1][i] : pcm[0][i];
            ++n;
        }
    }
    return n;
}

bool VorbisDecoder::seek(long long frame) {
    mBroken = false;
    if (frame < 0 || frame > mFrames)
        return false;
    if (ov_pcm_seek(&mFile, frame) != 0) {
        mBroken = true;
        return false;
    }
    return true;
}

} // namespace Sound
