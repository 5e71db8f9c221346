#ifndef SUPPORT_SIGNAL_H
#define SUPPORT_SIGNAL_H

// Test material for the sound layer: a stereo tone sequence whose frequency
// hops every 10 ms (so any 40 ms of it is found at one place only), encoded
// in the test as WAV, Ogg Vorbis or MP3, and a search that finds where
// delivered samples lie in it.

#include <string>
#include <vector>

namespace SoundTest {

typedef std::vector<unsigned char> Bytes;

// The signal at time t seconds, channel 0 (left) or 1 (right); 0 outside [0, duration].
float signalAt(int channel, double t);

// Interleaved stereo (or mono: left only) float samples of the signal.
std::vector<float> renderSignal(int rate, double seconds, int channels);

// RIFF WAVE of samples. bits: 8, 16, 24, 32 integer PCM, or -32 / -64 for float.
Bytes encodeWav(const std::vector<float>& samples, int rate, int channels, int bits);

// Ogg Vorbis at the given quality (vorbisenc).
Bytes encodeOgg(const std::vector<float>& samples, int rate, int channels, float quality);

// MP3 with LAME at bitrate kbps, with the header that states the encoder delay.
// Empty when the test was built without LAME.
Bytes encodeMp3(const std::vector<float>& samples, int rate, int channels, int kbps);

struct Match {
    long lag;          // delivered[0] is the signal at (expectedFrame + lag) / 44100 s
    double similarity; // normalised correlation at that lag, 1 for a perfect match
};

// Searches lags in [-maxLag, maxLag] frames around expectedFrame (at 44100 Hz)
// for the left channel of delivered (interleaved stereo 16-bit).
Match locate(const std::vector<short>& delivered, long expectedFrame, long maxLag);

// Peak absolute sample value of interleaved 16-bit samples.
int peak(const std::vector<short>& samples);

// Heap copy of exactly bytes.size() bytes, so a read past the end is an
// address-sanitizer error.
struct ExactBuffer {
    explicit ExactBuffer(const Bytes& bytes, size_t length);
    ~ExactBuffer();
    ExactBuffer(const ExactBuffer&) = delete;
    ExactBuffer& operator=(const ExactBuffer&) = delete;
    unsigned char* data;
    size_t size;
};

} // namespace SoundTest

#endif
