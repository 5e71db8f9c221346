/*
 * Decodes Ogg Vorbis to interleaved stereo floats, with vorbisfile pulling its bytes through
 * callbacks on mReader. The constructor opens the stream and refuses what read cannot deliver, so
 * rate and length are fixed from then on. read copies vorbisfile's per-channel arrays into the
 * caller's buffer; a lasting error sets mBroken, which makes later reads return nothing until seek
 * clears it.
 */
#include "snd_vorbisdecoder.h"

#include "snd_api.h"
#include "snd_exception.h"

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

VorbisDecoder::VorbisDecoder(const unsigned char* data, long long size) : mReader(data, size) {
    std::memset(&mFile, 0, sizeof(mFile));
    const int result = ov_open_callbacks(&mReader, &mFile, nullptr, 0, kCallbacks);
    if (result == OV_ENOTVORBIS)
        throw Exception(SND_ERR_UNKNOWN_FORMAT, "Ogg stream holds no Vorbis audio");
    if (result < 0)
        throw Exception(SND_ERR_CORRUPT_STREAM, "Ogg Vorbis headers are damaged (vorbisfile error %d)",
                        result);

    const vorbis_info* info = ov_info(&mFile, -1);
    const ogg_int64_t total = ov_pcm_total(&mFile, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        // Copied first, because ov_clear frees what info points to. The destructor does not run
        // when a constructor throws, so each refusal from here on has to call ov_clear itself.
        const int channels = info != nullptr ? info->channels : 0;
        ov_clear(&mFile);
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "Ogg Vorbis stream has %d channels; mono or stereo only",
                        channels);
    }
    if (info->rate < 1000 || info->rate > 384000) {
        const long rate = info->rate;
        ov_clear(&mFile);
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "Ogg Vorbis sample rate %ld is out of range", rate);
    }
    // ov_pcm_total reports failure as a negative code, so zero means empty and anything below it
    // damaged.
    if (total <= 0) {
        ov_clear(&mFile);
        throw Exception(total == 0 ? SND_ERR_EMPTY_STREAM : SND_ERR_CORRUPT_STREAM,
                        "Ogg Vorbis stream has no readable length");
    }
    mRate = static_cast<int>(info->rate);
    mFrames = total;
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
