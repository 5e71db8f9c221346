// Decoding and seeking against known content, per format: after SetTime(t)
// the first samples delivered must be those at t, within what the codec can
// do; time follows the samples handed out.
#include "support_player.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace SoundTest;

namespace {

// One row of the table that the Playback tests run over: what to encode, and how closely the
// decoded sound has to match the signal it was made from.
struct Format {
    const char* name;
    int rate;
    int channels;
    // Negative for float samples, as in the wavfloat row.
    int wavBits;       // 0: not WAV
    float quality;     // Ogg quality, or 0
    int mp3Kbps;       // or 0
    long maxLagFrames; // how far from t the first delivered samples may lie
    double minSimilarity;
};

// Long enough that the furthest fixed target, 2500 ms, still has the 2048 frames after it that
// expectDeliveredAt mixes. LengthIsTheEncodedDuration repeats this value as 3000 ms.
const double kSeconds = 3.0;

// googletest finds this overload by argument-dependent lookup and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Format& f, std::ostream* os) {
    *os << f.name;
}

// WAV rows at 44100 Hz need no rate conversion, so no lag is allowed. Resampled and lossy rows may
// be 2 or 3 frames off, and 8-bit samples get a lower similarity for their coarse steps.
const Format kFormats[] = {
    {"wav16 44100 stereo", 44100, 2, 16, 0, 0, 0, 0.9999},
    {"wav8 44100 mono", 44100, 1, 8, 0, 0, 0, 0.99},
    {"wav24 44100 stereo", 44100, 2, 24, 0, 0, 0, 0.9999},
    {"wav32 44100 stereo", 44100, 2, 32, 0, 0, 0, 0.9999},
    {"wavfloat 44100 stereo", 44100, 2, -32, 0, 0, 0, 0.9999},
    {"wav16 22050 stereo", 22050, 2, 16, 0, 0, 2, 0.99},
    {"wav16 48000 mono", 48000, 1, 16, 0, 0, 2, 0.99},
    {"ogg 44100 stereo", 44100, 2, 0, 0.6f, 0, 2, 0.95},
    {"ogg 32000 mono", 32000, 1, 0, 0.4f, 0, 3, 0.9},
    {"mp3 44100 stereo", 44100, 2, 0, 0, 192, 2, 0.9},
};

// The first nonzero field decides, WAV before Ogg, and MP3 is what remains. An empty result means
// there is no encoder, and SetUp then skips the test.
Bytes encode(const Format& f) {
    const std::vector<float> samples = renderSignal(f.rate, kSeconds, f.channels);
    if (f.wavBits != 0)
        return encodeWav(samples, f.rate, f.channels, f.wavBits);
    if (f.quality != 0)
        return encodeOgg(samples, f.rate, f.channels, f.quality);
    return encodeMp3(samples, f.rate, f.channels, f.mp3Kbps);
}

class Playback : public Player, public ::testing::WithParamInterface<Format> {
protected:
    // A skip or a failed ASSERT in SetUp keeps googletest from running the test body, so the tests
    // can use mStream without checking it.
    void SetUp() override {
        Player::SetUp();
        mBytes = encode(GetParam());
        if (mBytes.empty())
            GTEST_SKIP() << "no encoder for " << GetParam().name;
        mStream = open(mBytes);
        ASSERT_NE(mStream, nullptr) << FMOD_ErrorString(FSOUND_GetError()) << " / "
                                    << Sound::getLastErrorDetail();
    }

    // The first frames delivered from here on lie at ms within the format's lag.
    void expectDeliveredAt(int ms, const char* what) {
        const std::vector<short> got = mix(2048);
        // Rounded up as in Stream::setTimeMs: 123 ms is 5424.3 frames, so the first one delivered
        // should be 5425.
        const long expected = static_cast<long>(std::ceil(ms * 44.1));
        const Match m = locate(got, expected, 441);
        EXPECT_LE(std::labs(m.lag), GetParam().maxLagFrames) << what << " at " << ms << " ms";
        EXPECT_GE(m.similarity, GetParam().minSimilarity) << what << " at " << ms << " ms";
    }

    Bytes mBytes;
    FSOUND_STREAM* mStream = nullptr;
};

TEST_P(Playback, LengthIsTheEncodedDuration) {
    // Stream cuts the length to whole milliseconds, so a source a single frame short of three
    // seconds already reads 2999.
    EXPECT_NEAR(Sound::getLengthMs(mStream), 3000, 1);
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 0) << "opening starts nothing";
    mix(4410);
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 0) << "not playing until Play";
}

TEST_P(Playback, SetTimeDeliversThatTimeFirst) {
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    expectDeliveredAt(0, "from the start");
    // The targets jump forwards and backwards. 123, 7 and 1999 ms fall between two frames, which
    // tests the rounding; 1000 and 2500 fall exactly on one.
    const int targets[] = {1000, 123, 2500, 7, 1999};
    for (int ms : targets) {
        ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, ms));
        EXPECT_EQ(FSOUND_Stream_GetTime(mStream), ms) << "GetTime right after SetTime";
        expectDeliveredAt(ms, "after SetTime");
        // 2048 frames last 46.4 ms, and rounding the start up adds less than a frame. From 7 ms:
        // 309 + 2048 = 2357 frames, or 53.4 ms, read back as 53.
        EXPECT_EQ(FSOUND_Stream_GetTime(mStream), ms + 46) << "2048 frames later";
    }
}

TEST_P(Playback, SetTimeWhileStoppedThenPlay) {
    ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, 1500));
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 1500);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    expectDeliveredAt(1500, "played after a seek while stopped");
}

TEST_P(Playback, StopFreezesAndPlayResumes) {
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    // 500 ms is frame 22050, and 4410 more make 26460, exactly 600 ms, so the times below can be
    // compared for equality.
    ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, 500));
    mix(4410); // 100 ms
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 600);
    ASSERT_TRUE(FSOUND_Stream_Stop(mStream));
    const std::vector<short> silent = mix(4410);
    EXPECT_EQ(peak(silent), 0) << "a stopped stream is silent";
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 600) << "and keeps its time";
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    // Play must not rewind: the sound goes on from the frame where Stop left it.
    expectDeliveredAt(600, "resumed");
}

TEST_P(Playback, MuteSilencesWhileTimeGoesOn) {
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    ASSERT_TRUE(FSOUND_SetMute(FSOUND_ALL, true));
    // A stream's position only moves forward in Stream::render, so a muted stream still has to be
    // rendered, with its sound left out of the mix.
    EXPECT_EQ(peak(mix(4410)), 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 100);
    // Mute survives stopping and playing again.
    ASSERT_TRUE(FSOUND_Stream_Stop(mStream));
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    EXPECT_EQ(peak(mix(4410)), 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 200);
    ASSERT_TRUE(FSOUND_SetMute(FSOUND_ALL, false));
    expectDeliveredAt(200, "unmuted");
}

TEST_P(Playback, EndStopsAtTheLengthAndSeekingBackPlaysAgain) {
    const int length = Sound::getLengthMs(mStream);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, length - 50));
    // A full second with only 50 ms left: render comes up short and sets mEnded, and from then on
    // getTimeMs returns the length.
    mix(44100);
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), length);
    EXPECT_EQ(peak(mix(4410)), 0) << "silence after the end";
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), length) << "time stays at the length";

    // There is no second Play here. setTimeMs replaces mEnded with the outcome of the seek, so a
    // stream that ran out sounds again on the channel it still holds.
    ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, 800));
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 800);
    expectDeliveredAt(800, "after seeking back from the end");
}

TEST_P(Playback, SetTimeClampsToTheStream) {
    const int length = Sound::getLengthMs(mStream);
    ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, -250));
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), 0);
    ASSERT_TRUE(FSOUND_Stream_SetTime(mStream, length + 5000));
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), length);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, mStream), 0);
    // What lies after the last whole millisecond (under 45 frames) may still sound.
    const std::vector<short> tail = mix(2048);
    // One millisecond is 44.1 frames, so the first 45 frames, 90 samples, are left out of the
    // check.
    EXPECT_EQ(peak(std::vector<short>(tail.begin() + 2 * 45, tail.end())), 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(mStream), length);
}

// googletest accepts only letters, digits and underscores here, so "ogg 32000 mono" becomes
// ogg_32000_mono. The names must stay distinct after the replacement.
std::string formatName(const ::testing::TestParamInfo<Format>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Formats, Playback, ::testing::ValuesIn(kFormats), formatName);

// 16-bit WAV at the mix rate goes through untouched: every sample is the one
// in the file, and the right channel stays right.
TEST_F(Player, Wav16AtMixRateIsBitExact) {
    const std::vector<float> samples = renderSignal(44100, 1.0, 2);
    const Bytes wav = encodeWav(samples, 44100, 2, 16);
    FSOUND_STREAM* stream = open(wav);
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    ASSERT_TRUE(FSOUND_Stream_SetTime(stream, 250));
    const std::vector<short> got = mix(1000);
    const size_t first = 11025 * 2; // 250 ms
    // Equality can be demanded because a 16-bit value divided by 32768 is exact in a float. The
    // index counts samples, not frames, which is why the start was doubled.
    for (size_t i = 0; i < got.size(); ++i) {
        const short expected =
            static_cast<short>(wav[44 + 2 * (first + i)] | (wav[45 + 2 * (first + i)] << 8));
        ASSERT_EQ(got[i], expected) << "sample " << i;
    }
}

// Opening keeps a pointer to the caller's bytes: what plays is what is there
// when it plays.
TEST_F(Player, StreamReadsTheCallersBytesInPlace) {
    Bytes wav = encodeWav(renderSignal(44100, 0.5, 2), 44100, 2, 16);
    FSOUND_STREAM* stream = open(wav);
    ASSERT_NE(stream, nullptr);
    // Starts at 44 to leave the header intact. Zero is silence in 16-bit samples, so any sound
    // below would have to come from a copy made at opening.
    for (size_t i = 44; i < wav.size(); ++i)
        wav[i] = 0;
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    EXPECT_EQ(peak(mix(4410)), 0);
}

TEST_F(Player, OffsetSkipsBytesBeforeTheStream) {
    const Bytes wav = encodeWav(renderSignal(44100, 0.5, 2), 44100, 2, 16);
    Bytes padded(100 + wav.size(), 0xEE);
    std::copy(wav.begin(), wav.end(), padded.begin() + 100);
    // The length counts from the offset, not from the start of the buffer. Without the offset the
    // decoders would see only the 0xEE filler at the front.
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open(padded.data(), FSOUND_LOADMEMORY, 100, static_cast<int>(wav.size()));
    ASSERT_NE(stream, nullptr) << Sound::getLastErrorDetail();
    EXPECT_EQ(Sound::getLengthMs(stream), 500);
}

TEST_F(Player, TwoStreamsMixAndClip) {
    // A constant level makes the sum the same at every sample, so the check does not depend on how
    // the two streams line up.
    const Bytes a = encodeWav(std::vector<float>(44100 * 2, 0.75f), 44100, 2, 16);
    FSOUND_STREAM* first = open(a);
    FSOUND_STREAM* second = open(a);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int c1 = FSOUND_Stream_Play(FSOUND_FREE, first);
    const int c2 = FSOUND_Stream_Play(FSOUND_FREE, second);
    EXPECT_GE(c1, 0);
    EXPECT_GE(c2, 0);
    EXPECT_NE(c1, c2);
    // A second channel for the same stream would render it twice per mix and run its time at
    // double speed.
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, first), c1) << "playing again keeps the channel";
    const std::vector<short> got = mix(16);
    for (short s : got)
        EXPECT_EQ(s, 32767) << "1.5 clips to full scale";
}

} // namespace
