/*
 * Hands out one decoder's audio as mix-rate stereo and keeps time by counting the frames
 * delivered. render pulls through the resampler when the rates differ, otherwise straight from the
 * decoder, and a short read marks the stream as ended. setTimeMs moves the position, seeks the
 * decoder and resets the resampler together, so that all three agree before the next render.
 */
#include "snd_stream.h"

#include "snd_decoder.h"
#include "snd_resampler.h"

namespace Sound {

Stream::Stream(Decoder* decoder, int mixRate) : mDecoder(decoder), mMixRate(mixRate) {
    const long long lengthMs = decoder->getLengthFrames() * 1000 / decoder->getRate();
    mLengthMs = lengthMs > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(lengthMs);
    if (decoder->getRate() != mixRate)
        mResampler = new Resampler(*decoder, mixRate);
}

Stream::~Stream() {
    delete mResampler;
    delete mDecoder;
}

int Stream::getTimeMs() const {
    if (mEnded)
        return mLengthMs;
    const long long ms = mPosition * 1000 / mMixRate;
    return ms < mLengthMs ? static_cast<int>(ms) : mLengthMs;
}

void Stream::setTimeMs(int ms) {
    if (ms < 0)
        ms = 0;
    if (ms > mLengthMs)
        ms = mLengthMs;
    // Rounded up to a whole frame, so that the time read back is ms itself.
    mPosition = (static_cast<long long>(ms) * mMixRate + 999) / 1000;
    // The decoder counts in its own rate: for a 22050 Hz source mixed at 44100, 1000 ms is
    // position 44100 but source frame 22050.
    const long long sourceFrame = mPosition * mDecoder->getRate() / mMixRate;
    const long long length = mDecoder->getLengthFrames();
    mEnded = !mDecoder->seek(sourceFrame < length ? sourceFrame : length);
    if (mResampler != nullptr)
        mResampler->reset();
}

int Stream::render(float* out, int frames) {
    int got = 0;
    if (!mEnded) {
        got = mResampler != nullptr ? mResampler->read(out, frames) : mDecoder->read(out, frames);
        mPosition += got;
        if (got < frames)
            mEnded = true;
    }
    for (int i = 2 * got; i < 2 * frames; ++i)
        out[i] = 0.0f;
    return got;
}

} // namespace Sound
