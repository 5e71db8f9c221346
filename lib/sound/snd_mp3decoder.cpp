#include "snd_mp3decoder.h"

#include "snd_api.h"
#include "snd_exception.h"

#include <mpg123.h>

#include <cstring>
#include <mutex>

namespace Sound {

namespace {

// Returning 0 at the end of the bytes is what mpg123 takes as end of file.
ssize_t readCallback(void* source, void* out, size_t bytes) {
    return static_cast<ssize_t>(static_cast<MemoryReader*>(source)->read(out, bytes));
}

// Follows lseek: the new absolute position, or -1 on failure.
off_t seekCallback(void* source, off_t offset, int whence) {
    MemoryReader* reader = static_cast<MemoryReader*>(source);
    if (!reader->seek(offset, whence))
        return -1;
    return static_cast<off_t>(reader->tell());
}

void initialiseLibrary() {
    static std::once_flag once;
    // Runs once per process, even if two threads open their first stream together.
    std::call_once(once, [] { mpg123_init(); });
}

// Bounded retries over frames the decoder skips, so damage cannot spin.
const int kMaxRetries = 64;

} // namespace

bool Mp3Decoder::looksLike(const unsigned char* data, long long size) {
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0)
        return true;
    // A frame sync is 11 set bits: FF FB passes because FB & E0 is E0, while FF D8 fails with C0.
    return size >= 4 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
}

Mp3Decoder::Mp3Decoder(const unsigned char* data, long long size, bool accurate) : mReader(data, size) {
    initialiseLibrary();
    int error = MPG123_OK;
    mHandle = mpg123_new(nullptr, &error);
    if (mHandle == nullptr)
        throw Exception(SND_ERR_OUT_OF_MEMORY, "MP3 decoder could not start: %s",
                        mpg123_plain_strerror(error));

    mpg123_param(mHandle, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_STEREO, 0.0);
    mpg123_format_none(mHandle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mHandle, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_replace_reader_handle(mHandle, readCallback, seekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(mHandle, &mReader) != MPG123_OK ||
        mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) {
        mpg123_delete(mHandle);
        throw Exception(SND_ERR_DAMAGED_MP3, "no MPEG audio frame could be decoded");
    }
    if (accurate && mpg123_scan(mHandle) != MPG123_OK) {
        mpg123_delete(mHandle);
        throw Exception(SND_ERR_DAMAGED_MP3, "it could not be scanned to its end");
    }
    const off_t length = mpg123_length(mHandle);
    if (length <= 0) {
        mpg123_delete(mHandle);
        throw Exception(length == 0 ? SND_ERR_EMPTY_STREAM : SND_ERR_DAMAGED_MP3,
                        "its length cannot be read");
    }
    mRate = static_cast<int>(rate);
    mFrames = length;
}

Mp3Decoder::~Mp3Decoder() {
    mpg123_close(mHandle);
    mpg123_delete(mHandle);
}

int Mp3Decoder::read(float* out, int frames) {
    const size_t wanted = static_cast<size_t>(frames) * 2 * sizeof(float);
    size_t have = 0;
    int retries = 0;
    while (have < wanted && !mEnded) {
        size_t done = 0;
        const int result =
            mpg123_read(mHandle, reinterpret_cast<unsigned char*>(out) + have, wanted - have, &done);
        have += done;
        // A format notice is not damage, so it does not count as a retry.
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT)
            continue;
        // Errors that still delivered bytes are passed over until the 64th in one call; one that
        // delivered nothing ends the stream at once.
        if (result == MPG123_DONE || done == 0 || ++retries >= kMaxRetries)
            mEnded = true;
    }
    return static_cast<int>(have / (2 * sizeof(float)));
}

bool Mp3Decoder::seek(long long frame) {
    mEnded = false;
    if (frame < 0 || frame > mFrames)
        return false;
    if (mpg123_seek(mHandle, static_cast<off_t>(frame), SEEK_SET) < 0) {
        mEnded = true;
        return false;
    }
    return true;
}

} // namespace Sound
