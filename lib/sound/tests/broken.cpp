// Damaged input: every truncation of a stream, and random bytes dressed up
// as each format, is refused at open or plays to a clean end; nothing reads
// past the bytes (exact-size heap buffers, checked under the sanitizers). A
// refusal names the format the first bytes show.
#include "support_player.h"

#include <ogg/ogg.h>

#include <random>
#include <string>
#include <vector>

using namespace SoundTest;

namespace {

// Opens the first length bytes; if the stream opens, plays it through and
// checks that it ends, and that time never passes the length. Given a
// refusal code, a stream that does not open must be refused with that one.
bool openOrEndCleanly(const Bytes& full, size_t length, const char* what, int refusal = -1) {
    ExactBuffer buffer(full, length);
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open(buffer.data, FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0, static_cast<int>(length));
    if (stream == nullptr) {
        const int error = FSOUND_GetError();
        if (refusal >= 0) {
            EXPECT_EQ(error, refusal) << what << " " << length << ": " << FMOD_ErrorString(error) << " ("
                                      << Sound::getLastErrorDetail() << ")";
        }
        EXPECT_TRUE(error == SND_ERR_UNKNOWN_FORMAT || error == SND_ERR_DAMAGED_OGG ||
                    error == SND_ERR_DAMAGED_MP3 || error == SND_ERR_DAMAGED_WAV ||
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

// What a cut stream is refused with: too short to show its signature, it is
// of no known format; past that, it is a damaged stream of its own format.
int refusalOfCut(size_t length, size_t signature, int damaged) {
    return length < signature ? SND_ERR_UNKNOWN_FORMAT : damaged;
}

class Broken : public Player {};

TEST_F(Broken, TruncatedWav) {
    const Bytes wav = encodeWav(renderSignal(22050, 0.2, 2), 22050, 2, 16);
    for (size_t n : cuts(wav.size(), 80, 40))
        openOrEndCleanly(wav, n, "wav", refusalOfCut(n, 12, SND_ERR_DAMAGED_WAV));
    EXPECT_TRUE(openOrEndCleanly(wav, wav.size() * 9 / 10, "wav")) << "a stream cut late still plays";
}

TEST_F(Broken, TruncatedOgg) {
    const Bytes ogg = encodeOgg(renderSignal(44100, 0.4, 2), 44100, 2, 0.3f);
    ASSERT_FALSE(ogg.empty());
    for (size_t n : cuts(ogg.size(), 64, 60))
        openOrEndCleanly(ogg, n, "ogg", refusalOfCut(n, 4, SND_ERR_DAMAGED_OGG));
    EXPECT_TRUE(openOrEndCleanly(ogg, ogg.size() * 9 / 10, "ogg")) << "a stream cut late still plays";
}

TEST_F(Broken, TruncatedMp3) {
    const Bytes mp3 = encodeMp3(renderSignal(44100, 0.4, 2), 44100, 2, 128);
    if (mp3.empty())
        GTEST_SKIP() << "built without an MP3 encoder";
    for (size_t n : cuts(mp3.size(), 64, 60))
        openOrEndCleanly(mp3, n, "mp3", refusalOfCut(n, 4, SND_ERR_DAMAGED_MP3));
    EXPECT_TRUE(openOrEndCleanly(mp3, mp3.size() * 9 / 10, "mp3")) << "a stream cut late still plays";
}

// Where each page of an Ogg stream made whole begins.
std::vector<size_t> oggPages(const Bytes& ogg) {
    std::vector<size_t> starts;
    for (size_t at = 0; at + 27 <= ogg.size();) {
        starts.push_back(at);
        const size_t segments = ogg[at + 26];
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            length += ogg[at + 27 + i];
        at += length;
    }
    return starts;
}

// The first page's checksum made right again after its body was changed, so
// that the page reaches the Vorbis decoder.
void resealFirstPage(Bytes& ogg) {
    ogg_page page;
    page.header = ogg.data();
    page.header_len = 27 + ogg[26];
    page.body = ogg.data() + page.header_len;
    page.body_len = 0;
    for (int i = 0; i < ogg[26]; ++i)
        page.body_len += ogg[27 + static_cast<size_t>(i)];
    ogg_page_checksum_set(&page);
}

// One Ogg page holding packet alone, as another codec's stream begins.
Bytes oggHolding(const std::string& packet) {
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet p = {};
    p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packet.data()));
    p.bytes = static_cast<long>(packet.size());
    p.b_o_s = 1;
    p.e_o_s = 1;
    ogg_stream_packetin(&os, &p);
    Bytes out;
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    ogg_stream_clear(&os);
    return out;
}

Bytes cut(const Bytes& bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length));
}

// The format the first bytes show is named in the refusal, and damage or a
// cut is told apart from a stream that is whole but holds nothing.
TEST_F(Broken, RefusalsNameTheFormatTheBytesShow) {
    const Bytes ogg = encodeOgg(renderSignal(44100, 0.3, 2), 44100, 2, 0.3f);
    const std::vector<size_t> pages = oggPages(ogg);
    ASSERT_GE(pages.size(), 4u) << "identification, setup and sound pages";
    Bytes badVersion = ogg;
    badVersion[28 + 7] = 1; // the identification header's version, behind "\x01vorbis"
    resealFirstPage(badVersion);
    Bytes badChecksum = ogg;
    badChecksum[28 + 11] ^= 0x40; // its channel count, the checksum left as it was
    const Bytes wav = encodeWav(renderSignal(22050, 0.05, 2), 22050, 2, 16);
    const Bytes mp3 = encodeMp3(renderSignal(44100, 0.3, 2), 44100, 2, 128);

    struct Case {
        const char* name;
        Bytes bytes;
        int error;
        const char* detail; // a part of what Sound::getLastErrorDetail says
    };
    std::vector<Case> cases = {
        {"ogg cut inside its first page", cut(ogg, 40), SND_ERR_DAMAGED_OGG, "ends inside its headers"},
        {"ogg cut inside its setup header", cut(ogg, pages[1] + 100), SND_ERR_DAMAGED_OGG,
         "ends inside its headers"},
        {"ogg cut on the page after its headers", cut(ogg, pages[2]), SND_ERR_DAMAGED_OGG,
         "ends before its first whole page of sound"},
        {"ogg cut inside its first sound page", cut(ogg, pages[2] + 50), SND_ERR_DAMAGED_OGG,
         "ends before its first whole page of sound"},
        {"ogg of an unknown Vorbis version", badVersion, SND_ERR_DAMAGED_OGG,
         "vorbisfile cannot read its headers: a header is invalid"},
        {"ogg whose first page fails its checksum", badChecksum, SND_ERR_DAMAGED_OGG,
         "vorbisfile cannot read its headers"},
        {"ogg of another codec", oggHolding(std::string("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0", 19)),
         SND_ERR_UNKNOWN_FORMAT, "no Vorbis header"},
        {"ogg without a sample", encodeOgg(std::vector<float>(), 44100, 2, 0.3f), SND_ERR_EMPTY_STREAM,
         "holds no sample"},
        {"three bytes of an ogg", cut(ogg, 3), SND_ERR_UNKNOWN_FORMAT, "first bytes"},
        {"wav cut inside its format chunk", cut(wav, 30), SND_ERR_DAMAGED_WAV,
         "ends inside its 'fmt ' chunk"},
        {"wav cut before its data chunk", cut(wav, 40), SND_ERR_DAMAGED_WAV, "ends before its 'data' chunk"},
        {"wav cut before its first frame", cut(wav, 46), SND_ERR_DAMAGED_WAV,
         "ends before its first sample frame"},
        {"wav without a frame", encodeWav(std::vector<float>(), 22050, 2, 16), SND_ERR_EMPTY_STREAM,
         "holds no sample frames"},
    };
    if (!mp3.empty())
        cases.push_back({"mp3 cut inside its first frames", cut(mp3, 300), SND_ERR_DAMAGED_MP3, "MPEG"});
    for (const Case& c : cases) {
        ExactBuffer buffer(c.bytes, c.bytes.size());
        EXPECT_EQ(FSOUND_Stream_Open(buffer.data, FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0,
                                     static_cast<int>(buffer.size)),
                  nullptr)
            << c.name;
        EXPECT_EQ(FSOUND_GetError(), c.error) << c.name << ": " << FMOD_ErrorString(FSOUND_GetError());
        EXPECT_NE(std::string(Sound::getLastErrorDetail()).find(c.detail), std::string::npos)
            << c.name << ": " << Sound::getLastErrorDetail();
    }
    const struct {
        int error;
        const char* format;
    } named[] = {
        {SND_ERR_DAMAGED_OGG, "Ogg Vorbis"}, {SND_ERR_DAMAGED_MP3, "MP3"}, {SND_ERR_DAMAGED_WAV, "WAV"}};
    for (const auto& n : named)
        EXPECT_NE(
            std::string(FMOD_ErrorString(n.error)).find(std::string("damaged or truncated ") + n.format),
            std::string::npos)
            << FMOD_ErrorString(n.error);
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
