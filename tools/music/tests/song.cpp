#include "mu_oggwriter.h"
#include "mu_song.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kRate = 8000; // enough to hear the arrangement, quick to render

double rms(const std::vector<float>& s, double from, double to, int rate) {
    size_t a = static_cast<size_t>(from * rate) * 2, b = static_cast<size_t>(to * rate) * 2;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / (b - a));
}

TEST(Song, RendersTheSameSamplesEveryTimeWithinFullScale) {
    Music::Song song;
    std::vector<float> a = song.render(kRate), b = song.render(kRate);
    ASSERT_EQ(a.size(), static_cast<size_t>(song.lengthSeconds() * kRate) * 2);
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_GE(song.lengthSeconds(), 90.0);
}

TEST(Song, TheBeatStandsOutInTheMainSection) {
    Music::Song song;
    std::vector<float> s = song.render(kRate);
    const double beat = song.secondsPerBeat();
    // Bar 20: a kick on each beat, quieter between the beats.
    double on = 0, off = 0;
    for (int k = 0; k < 4; ++k) {
        double t = (20 * 4 + k) * beat;
        on += rms(s, t, t + 0.06, kRate);
        off += rms(s, t + 0.3, t + 0.36, kRate);
    }
    EXPECT_GT(on, 1.5 * off);
    // The intro's first bars are quieter than the full arrangement; the end fades to silence.
    EXPECT_LT(rms(s, 0.5, 4.0, kRate), rms(s, 40.5, 44.0, kRate));
    EXPECT_LT(rms(s, song.lengthSeconds() - 0.2, song.lengthSeconds() - 0.01, kRate), 0.01);
}

struct Memory {
    const std::vector<unsigned char>* bytes;
    size_t at;
};

size_t readMemory(void* dst, size_t size, size_t count, void* source) {
    Memory* m = static_cast<Memory*>(source);
    size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(dst, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

TEST(OggWriter, EncodesStereoThatDecodesToTheSameLengthAndShape) {
    const int rate = 44100;
    std::vector<float> tone(rate * 2);
    for (int f = 0; f < rate; ++f) {
        tone[f * 2] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * f / rate));
        tone[f * 2 + 1] = 0.0f;
    }
    std::vector<unsigned char> ogg, again;
    std::string error;
    ASSERT_TRUE(Music::encodeOggVorbis(tone, rate, 0.4f, "test", ogg, error)) << error;
    ASSERT_TRUE(Music::encodeOggVorbis(tone, rate, 0.4f, "test", again, error));
    EXPECT_EQ(ogg, again);

    Memory source{&ogg, 0};
    ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    ASSERT_EQ(0, ov_open_callbacks(&source, &vf, nullptr, 0, callbacks));
    EXPECT_EQ(2, ov_info(&vf, -1)->channels);
    EXPECT_EQ(rate, ov_info(&vf, -1)->rate);
    std::vector<float> left;
    double rightEnergy = 0;
    for (;;) {
        float** pcm;
        int section;
        long n = ov_read_float(&vf, &pcm, 1024, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) {
            left.push_back(pcm[0][i]);
            rightEnergy += pcm[1][i] * pcm[1][i];
        }
    }
    ov_clear(&vf);
    EXPECT_EQ(static_cast<size_t>(rate), left.size());
    double leftEnergy = 0;
    for (float v : left) leftEnergy += v * v;
    EXPECT_NEAR(std::sqrt(leftEnergy / rate), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_LT(rightEnergy, 1e-3 * leftEnergy);
}

TEST(OggWriter, RefusesAnImpossibleSampleRate) {
    std::vector<unsigned char> ogg;
    std::string error;
    EXPECT_FALSE(Music::encodeOggVorbis(std::vector<float>(200, 0.0f), 0, 0.4f, "x", ogg, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
