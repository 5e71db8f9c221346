// The soundtrack as the build writes it and the demo plays it: the Ogg Vorbis
// file, decoded, holds the plan's sections and accents where the plan says.
#include "mu_plan.h"
#include "mu_song.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Music::AccentKind;
using Music::Plan::seconds;

constexpr int kRate = 44100;

struct Decoded {
    int channels = 0;
    long rate = 0;
    ogg_int64_t frames = 0;     // as the stream's header counts them
    std::vector<float> samples; // interleaved stereo
};

Decoded decode(const std::string& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return d;
    d.channels = ov_info(&vf, -1)->channels;
    d.rate = ov_info(&vf, -1)->rate;
    d.frames = ov_pcm_total(&vf, -1);
    for (;;) {
        float** pcm;
        int section;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0)
            break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.channels; ++c)
                d.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return d;
}

class Soundtrack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sTrack = new Decoded(decode(YD_MUSIC_FILE)); }
    static void TearDownTestSuite() {
        delete sTrack;
        sTrack = nullptr;
    }

    void SetUp() override { ASSERT_EQ(2, sTrack->channels) << "could not decode " << YD_MUSIC_FILE; }

    // The root mean square of both channels over [from, to) seconds.
    static double level(double from, double to) { return measure(from, to, false); }
    // The same of the difference between successive samples: it weighs a sound
    // by its frequency, so hats, noise and blips count far above pads and bass.
    static double brightness(double from, double to) { return measure(from, to, true); }

    static Decoded* sTrack;

private:
    static double measure(double from, double to, bool difference) {
        const std::vector<float>& s = sTrack->samples;
        const size_t a = static_cast<size_t>(from * kRate) * 2 + 2, b = static_cast<size_t>(to * kRate) * 2;
        double sum = 0.0;
        for (size_t i = a; i < b; ++i) {
            const double v = difference ? s[i] - s[i - 2] : s[i];
            sum += v * v;
        }
        return std::sqrt(sum / (b - a));
    }
};

Decoded* Soundtrack::sTrack = nullptr;

TEST_F(Soundtrack, IsStereoAt44100HzForThePlansLengthWithoutClippingOrOffset) {
    EXPECT_EQ(kRate, sTrack->rate);
    EXPECT_DOUBLE_EQ(178.0, Music::Plan::kLengthSeconds);
    EXPECT_EQ(static_cast<ogg_int64_t>(178 * kRate), sTrack->frames);
    ASSERT_EQ(static_cast<size_t>(178 * kRate) * 2, sTrack->samples.size());
    double peak = 0.0, sum = 0.0;
    for (float v : sTrack->samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        sum += v;
    }
    EXPECT_LT(peak, 0.98);
    EXPECT_GT(peak, 0.7);
    EXPECT_LT(std::fabs(sum / sTrack->samples.size()), 1e-4);
    // It begins from silence and fades back to it.
    EXPECT_LT(level(0.0, 0.5), 0.005);
    EXPECT_LT(level(Music::Plan::kLengthSeconds - 1.0, Music::Plan::kLengthSeconds), 0.002);
}

// Each section has its shape: the intro swells, the break and the interlude sit
// below the full sections, the climax is the brightest, the outro dies away.
TEST_F(Soundtrack, SectionsHaveTheirShape) {
    std::vector<double> bars;
    for (int bar = 0; bar < Music::Plan::kBars; ++bar)
        bars.push_back(level(seconds(bar), seconds(bar + 1)));
    const auto mean = [](auto measureBar, int from, int to) {
        double sum = 0.0;
        for (int bar = from; bar < to; ++bar)
            sum += measureBar(bar);
        return sum / (to - from);
    };
    const auto levelOf = [&](int bar) { return bars[bar]; };
    const auto brightnessOf = [](int bar) { return brightness(seconds(bar), seconds(bar + 1)); };
    for (int bar = 1; bar < 6; ++bar)
        EXPECT_GT(bars[bar], 1.2 * bars[bar - 1]) << "intro bar " << bar;
    const double drop = mean(levelOf, 16, 32);
    EXPECT_LT(mean(levelOf, 0, 8), 0.5 * drop);
    EXPECT_LT(mean(levelOf, 32, 38), 0.6 * drop);
    EXPECT_LT(mean(levelOf, 56, 64), 0.9 * drop);
    EXPECT_GT(mean(levelOf, 40, 56), drop);
    EXPECT_GT(mean(brightnessOf, 64, 80), 1.1 * mean(brightnessOf, 16, 32));
    for (int bar = 85; bar < 88; ++bar)
        EXPECT_LT(bars[bar], 0.7 * bars[bar - 1]) << "outro bar " << bar;
}

// Where the plan has no drums (the intro, the break before its riser, the outro
// from its drums-out) no hat or snare brightens the sound and no kick pulses on
// the beat.
TEST_F(Soundtrack, DrumsRestWhereThePlanSilencesThem) {
    const auto pulse = [](int from, int to) {
        double on = 0.0, off = 0.0;
        for (int beat = from * 4; beat < to * 4; ++beat) {
            on += level(seconds(0, beat), seconds(0, beat) + 0.05);
            off += level(seconds(0, beat) + 0.3, seconds(0, beat) + 0.35);
        }
        return on / off;
    };
    const double drums = brightness(seconds(16), seconds(32));
    EXPECT_GT(pulse(16, 32), 1.5);
    const int out = Music::Plan::firstBarOf(AccentKind::DrumsOut);
    struct Quiet {
        const char* name;
        int from, to;
    };
    for (const Quiet& q :
         {Quiet{"intro", 0, 6}, Quiet{"break", 32, 38}, Quiet{"outro", out, Music::Plan::kBars}}) {
        EXPECT_LT(brightness(seconds(q.from), seconds(q.to)), 0.4 * drums) << q.name;
        EXPECT_LT(pulse(q.from, q.to), 1.2) << q.name;
    }
    // The outro's drums play up to the drums-out, the build's kick from its kick-in.
    EXPECT_GT(pulse(out - 4, out), 1.5);
    const int kick = Music::Plan::firstBarOf(AccentKind::KickIn);
    EXPECT_GT(pulse(kick, kick + 2), 1.5 * pulse(kick - 2, kick));
}

// Each accent against the same moment a bar later, where the beat is the same
// and the accent is not: an impact at least doubles the energy of the full beat
// and jumps out of the moment before it, a jump's blip brightens the half-time
// beat, and a riser ends far brighter than it began.
TEST_F(Soundtrack, AccentsSoundWhereThePlanPlacesThem) {
    int impacts = 0, jumps = 0, risers = 0;
    for (const Music::Accent& a : Music::Plan::kAccents) {
        const double t = seconds(a);
        const std::string at = "bar " + std::to_string(a.bar);
        switch (a.kind) {
        case AccentKind::Impact:
            ++impacts;
            EXPECT_GT(level(t, t + 0.3), 1.45 * level(t + 2.0, t + 2.3)) << at;
            EXPECT_GT(level(t, t + 0.3), 1.3 * level(t - 0.3, t)) << at;
            break;
        case AccentKind::Jump:
            ++jumps;
            EXPECT_GT(brightness(t, t + 0.12), 2.0 * brightness(t + 2.0, t + 2.12)) << at;
            break;
        case AccentKind::RiserEnd: {
            ++risers;
            const double start = t - Music::Plan::kRiserBars * Music::Plan::kSecondsPerBar;
            EXPECT_GT(brightness(t - 0.25, t), 5.0 * brightness(start, start + 0.25)) << at;
            break;
        }
        default:
            break;
        }
    }
    EXPECT_EQ(5, impacts);
    EXPECT_EQ(4, jumps);
    EXPECT_EQ(2, risers);
}

} // namespace
