/*
 * Converts a decoder's stereo frames to the mix rate with libsamplerate. read refills mInput when
 * it is empty, lets the converter take what it wants and keeps the rest for the next call.
 */
#include "snd_resampler.h"

#include "snd_api.h"
#include "snd_decoder.h"
#include "snd_exception.h"

#include <samplerate.h>

namespace Sound {

namespace {
const long kInputChunk = 2048;
}

// The ratio is output over input: 22050 Hz to 44100 Hz gives 2.0.
Resampler::Resampler(Decoder& decoder, int outputRate)
    : mDecoder(decoder), mRatio(static_cast<double>(outputRate) / decoder.getRate()),
      mInput(kInputChunk * 2) {
    int error = 0;
    // The fastest band-limited converter keeps the cost well within the
    // callback's budget and is clean enough for music.
    mState = src_new(SRC_SINC_FASTEST, 2, &error);
    if (mState == nullptr)
        throw Exception(SND_ERR_RESAMPLER, "sample-rate converter: %s", src_strerror(error));
    if (src_is_valid_ratio(mRatio) == 0) {
        // The destructor will not run after this throw, so the state is freed here.
        src_delete(mState);
        throw Exception(SND_ERR_UNSUPPORTED_CONTENT, "cannot convert %d Hz to %d Hz", decoder.getRate(),
                        outputRate);
    }
}

Resampler::~Resampler() {
    src_delete(mState);
}

void Resampler::reset() {
    src_reset(mState);
    mInputStart = 0;
    mInputFrames = 0;
    // After a seek the decoder may have frames again, so both end flags must be cleared or read
    // would return 0.
    mDecoderDone = false;
    mDrained = false;
}

int Resampler::read(float* out, int frames) {
    int produced = 0;
    while (produced < frames && !mDrained) {
        if (mInputFrames == 0 && !mDecoderDone) {
            mInputStart = 0;
            mInputFrames = mDecoder.read(mInput.data(), static_cast<int>(kInputChunk));
            // Only an empty read marks the end; a short one is converted as usual.
            mDecoderDone = mInputFrames == 0;
        }
        SRC_DATA data;
        data.data_in = mInput.data() + 2 * mInputStart;
        data.input_frames = mInputFrames;
        data.data_out = out + 2 * produced;
        data.output_frames = frames - produced;
        // Tells the converter to flush the frames it still holds.
        data.end_of_input = mDecoderDone ? 1 : 0;
        data.src_ratio = mRatio;
        data.input_frames_used = 0;
        data.output_frames_gen = 0;
        if (src_process(mState, &data) != 0) {
            mDrained = true; // a converter error ends the stream
            break;
        }
        // If 600 of 2048 frames were used, 1448 remain and the next pass starts at float 1200.
        mInputStart += data.input_frames_used;
        mInputFrames -= data.input_frames_used;
        produced += static_cast<int>(data.output_frames_gen);
        // The tail may take several passes, so the stream is finished only when a flush yields
        // nothing.
        if (mDecoderDone && data.output_frames_gen == 0)
            mDrained = true;
    }
    return produced;
}

} // namespace Sound
