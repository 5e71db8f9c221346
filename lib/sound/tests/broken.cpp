// Damaged input: every truncation of a stream, and random bytes dressed up
// as each format, is refused at open or plays to a clean end; nothing reads
// past the bytes (exact-size heap buffers, checked under the sanitizers).
#include "support_player.h"

#include <random>

using namespace SoundTest;

namespace {

// Opens the first length bytes; if the stream opens, plays it through and
// checks that it ends, and that time never passes the length.
bool openOrEndCleanly(const Bytes& full, size_t length, const char* what) {
    ExactBuffer buffer(full, length);
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open(buffer.data, FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0, static_cast<int>(length));
    if (stream == nullptr) {
        const int error = FSOUND_GetError();
        EXPECT_TRUE(error == SND_ERR_UNKNOWN_FORMAT || error == SND_ERR_CORRUPT_STREAM ||
                    error == SND_ERR_EMPTY_STREAM || error == SND_ERR_UNSUPPORTED_CONTENT ||
                    error == SND_ERR_INVALID_PARAM)
            << what << " " << length << ": " << FMOD_ErrorString(error);
        return false;
    }
    const int lengthMs = Sound::getLengthMs(stream);
    EXPECT_GE(lengthMs, 0);
    EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    std::vector<short> out(2 * 4096);
    int rounds = 0;
    // A stream of length L ms ends within L ms of mixing (plus a round).
    const int maxRounds = lengthMs / 92 + 2;
    while (rounds < maxRounds && FSOUND_Stream_GetTime(stream) < lengthMs) {
        Sound::mixFrames(out.data(), 4096);
        ++rounds;
    }
    EXPECT_LE(FSOUND_Stream_GetTime(stream), lengthMs) << what << " " << length;
    // Seeking inside a damaged stream is as safe as playing it.
    EXPECT_TRUE(FSOUND_Stream_SetTime(stream, lengthMs / 2));
    Sound::mixFrames(out.data(), 4096);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    return true;
}

std::vector<size_t> cuts(size_t size, size_t everyByteUpTo, size_t steps) {
    std::vector<size_t> out;
    for (size_t n = 1; n <= everyByteUpTo && n < size; ++n)
        out.push_back(n);
    for (size_t i = 1; i < steps; ++i)
        out.push_back(everyByteUpTo + (size - everyByteUpTo) * i / steps);
    return out;
}

class Broken : public Player {};

TEST_F(Broken, TruncatedWav) {
    const Bytes wav = encodeWav(renderSignal(22050, 0.2, 2), 22050, 2, 16);
    for (size_t n : cuts(wav.size(), 80, 40))
        openOrEndCleanly(wav, n, "wav");
    EXPECT_TRUE(openOrEndCleanly(wav, wav.size() * 9 / 10, "wav")) << "a stream cut late still plays";
}

TEST_F(Broken, TruncatedOgg) {
    const Bytes ogg = encodeOgg(renderSignal(44100, 0.4, 2), 44100, 2, 0.3f);
    ASSERT_FALSE(ogg.empty());
    for (size_t n : cuts(ogg.size(), 64, 60))
        openOrEndCleanly(ogg, n, "ogg");
    EXPECT_TRUE(openOrEndCleanly(ogg, ogg.size() * 9 / 10, "ogg")) << "a stream cut late still plays";
}

TEST_F(Broken, TruncatedMp3) {
    const Bytes mp3 = encodeMp3(renderSignal(44100, 0.4, 2), 44100, 2, 128);
    if (mp3.empty())
        GTEST_SKIP() << "built without an MP3 encoder";
    for (size_t n : cuts(mp3.size(), 64, 60))
        openOrEndCleanly(mp3, n, "mp3");
    EXPECT_TRUE(openOrEndCleanly(mp3, mp3.size() * 9 / 10, "mp3")) << "a stream cut late still plays";
}

TEST_F(Broken, RandomBytesBehindEachSignature) {
    std::mt19937 random(20261218);
    const char* const prefixes[] = {"", "RIFF\x10\x00\x00\x00WAVEfmt ", "OggS",
                                    "ID3\x03\x00\x00\x00\x00\x00\x10", "\xFF\xFB\x90\x64"};
    const size_t prefixLengths[] = {0, 16, 4, 10, 4};
    for (int p = 0; p < 5; ++p)
        for (size_t size : {1u, 7u, 64u, 1000u, 20000u}) {
            Bytes bytes(prefixLengths[p] + size);
            std::copy(prefixes[p], prefixes[p] + prefixLengths[p], bytes.begin());
            for (size_t i = prefixLengths[p]; i < bytes.size(); ++i)
                bytes[i] = static_cast<unsigned char>(random());
            openOrEndCleanly(bytes, bytes.size(), prefixes[p]);
        }
}

// A WAV whose chunk sizes lie: the data chunk claims more than there is, the
// format chunk claims to be huge, a chunk size wraps.
TEST_F(Broken, WavWithLyingChunkSizes) {
    const Bytes wav = encodeWav(renderSignal(44100, 0.1, 2), 44100, 2, 16);
    Bytes longData = wav;
    longData[40] = longData[41] = longData[42] = 0xFF;
    longData[43] = 0x7F;
    openOrEndCleanly(longData, longData.size(), "data chunk too long");
    {
        ExactBuffer b(longData, longData.size());
        FSOUND_STREAM* s = FSOUND_Stream_Open(b.data, FSOUND_LOADMEMORY, 0, static_cast<int>(b.size));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Sound::getLengthMs(s), 100) << "cut to the frames that are there";
        FSOUND_Stream_Close(s);
    }
    Bytes hugeFmt = wav;
    hugeFmt[16] = hugeFmt[17] = hugeFmt[18] = hugeFmt[19] = 0xFF;
    openOrEndCleanly(hugeFmt, hugeFmt.size(), "fmt chunk too long");
    Bytes oddBlock = wav;
    oddBlock[32] = 3; // block align not channels x bytes
    openOrEndCleanly(oddBlock, oddBlock.size(), "block align");
    Bytes threeChannels = wav;
    threeChannels[22] = 3;
    ExactBuffer b(threeChannels, threeChannels.size());
    EXPECT_EQ(FSOUND_Stream_Open(b.data, FSOUND_LOADMEMORY, 0, static_cast<int>(b.size)), nullptr);
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_UNSUPPORTED_CONTENT);
}

} // namespace
