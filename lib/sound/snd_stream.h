#ifndef SND_STREAM_H
#define SND_STREAM_H

namespace Sound {

class Decoder;
class Resampler;

// One opened stream: a decoder, a rate converter when the stream's rate is
// not the mix rate, and the position in mix-rate frames. Knows nothing of
// channels or the device; the mixer asks it for frames.
class Stream {
public:
    // Owns decoder once constructed; when this throws (Sound::Exception) the
    // caller still owns it.
    Stream(Decoder* decoder, int mixRate);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int getLengthMs() const { return mLengthMs; }

    // Milliseconds reached; the length once ended.
    int getTimeMs() const;

    // Clamps ms to [0, length]; the next rendered frame is the one at that time.
    void setTimeMs(int ms);

    bool isEnded() const { return mEnded; }

    // Writes up to frames stereo frames to out and advances the position by
    // what it wrote; the rest (after the end) is silence. Returns the frames
    // of sound written.
    int render(float* out, int frames);

private:
    Decoder* mDecoder;
    Resampler* mResampler = nullptr;
    int mMixRate;
    int mLengthMs;
    long long mPosition = 0; // mix-rate frames
    bool mEnded = false;
};

} // namespace Sound

#endif
