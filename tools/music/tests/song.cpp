/*
 * Checks the song, its plan and its encoder by measuring them, not by comparing them with stored
 * audio. The song is rendered twice at a low rate, compared with itself, then measured for peak
 * and offset; the plan's bars and accents and the times of the notes are checked as plain numbers.
 * The encoder gets a tone of its own, and libvorbisfile decodes the bytes straight from memory, so
 * these tests need no audio file on disk.
 */
#include "mu_oggwriter.h"
#include "mu_plan.h"
#include "mu_song.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kRate = 8000; // enough to hear the arrangement, quick to render

TEST(Song, RendersTheSameSamplesEveryTimeWithinFullScaleAndWithoutOffset) {
    Music::Song song;
    std::vector<float> a = song.render(kRate), b = song.render(kRate);
    ASSERT_EQ(a.size(), static_cast<size_t>(Music::Plan::kLengthSeconds * kRate) * 2);
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    float peak = 0;
    double sum = 0;
    for (float v : a) {
        peak = std::max(peak, std::fabs(v));
        sum += v;
    }
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(std::fabs(sum / a.size()), 1e-4);
}

// The sections follow one another from the first bar to the last, and the song
// ends where the plan does: its last bar and the tail of its release.
TEST(Plan, SectionsCoverThePieceAndTheSongEndsWithIt) {
    int next = 0;
    for (const Music::Section& s : Music::Plan::kSections) {
        EXPECT_EQ(next, s.firstBar) << s.name;
        EXPECT_GT(s.bars, 0) << s.name;
        for (int bar = s.firstBar; bar < s.endBar(); ++bar)
            EXPECT_EQ(&s, &Music::Plan::sectionAt(bar)) << bar;
        next = s.endBar();
    }
    EXPECT_EQ(Music::Plan::kBars, next);
    EXPECT_EQ(88, Music::Plan::kBars);
    EXPECT_DOUBLE_EQ(2.0, Music::Plan::kSecondsPerBar);
    // 88 bars of 2 s make 176 s; the tail of the release adds the other 2.
    EXPECT_DOUBLE_EQ(178.0, Music::Song().lengthSeconds());
    for (const Music::Accent& a : Music::Plan::kAccents) {
        EXPECT_GE(Music::Plan::seconds(a), 0.0);
        EXPECT_LT(Music::Plan::seconds(a), Music::Plan::kBars * Music::Plan::kSecondsPerBar);
    }
}

// Every note the song holds lies inside the piece and ends before its tail runs out.
TEST(Song, EveryNoteEndsWithinThePiece) {
    Music::Song song;
    for (const Music::Note& n : song.notes()) {
        EXPECT_GE(n.start, 0.0);
        EXPECT_LE(n.start + n.length + Music::voiceTail(n.voice), song.lengthSeconds()) << n.start;
    }
}

struct Memory {
    const std::vector<unsigned char>* bytes;
    size_t at;
};

// Follows the contract of fread: copies what is left, up to the size asked for, advances the
// cursor and returns the count of whole items. Once the bytes run out n is 0, which the decoder
// takes for the end of the file.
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
    // The sine is on the left only, so swapped or mixed channels show up in the energies measured
    // below.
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
    // Without a seek callback the stream is decoded strictly forwards; without a close callback
    // the bytes stay the test's own.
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
        // 0 is the end and a negative value an error; an error that cuts the stream short then
        // fails the length check.
        if (n <= 0)
            break;
        for (long i = 0; i < n; ++i) {
            left.push_back(pcm[0][i]);
            rightEnergy += pcm[1][i] * pcm[1][i];
        }
    }
    ov_clear(&vf);
    EXPECT_EQ(static_cast<size_t>(rate), left.size());
    double leftEnergy = 0;
    for (float v : left)
        leftEnergy += v * v;
    // A sine of amplitude 0.5 has a root mean square of 0.5 / sqrt(2), about 0.354.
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
