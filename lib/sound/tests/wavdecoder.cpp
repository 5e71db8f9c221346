// Sample conversion of the WAV reader, straight on the decoder.
#include "snd_api.h"
#include "snd_exception.h"
#include "snd_wavdecoder.h"
#include "support_signal.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace SoundTest;

namespace {

// Takes a header without samples from encodeWav, appends raw and patches the format tag at offset
// 20 and the data size at 40. Two size bytes are set, so raw must stay below 65536 bytes.
Bytes wavWithRawSamples(int bits, int format, const Bytes& raw, int channels) {
    Bytes wav = encodeWav(std::vector<float>(), 8000, channels, bits);
    wav[20] = static_cast<unsigned char>(format);
    wav.insert(wav.end(), raw.begin(), raw.end());
    const size_t data = raw.size();
    wav[40] = data & 0xFF;
    wav[41] = (data >> 8) & 0xFF;
    return wav;
}

// bits follows encodeWav, negative for float, while format is the tag written into the header.
struct SampleCase {
    const char* name;
    int bits;
    int format;
    Bytes raw; // one mono sample
    float expected;
};

TEST(WavDecoder, SampleFormats) {
    const float f = 0.25f;
    Bytes floatRaw(4);
    std::memcpy(floatRaw.data(), &f, 4);
    // The expected value is the stored integer over 2^(bits - 1): 0x4000 / 32768 is 0.5, and
    // 0xC00000 as a signed 24-bit number is -4194304 / 8388608 = -0.5. 8-bit samples lose their
    // offset of 128 first, so 0xFF gives 127 / 128. A float holds these fractions exactly, which
    // is why the checks below use EXPECT_EQ.
    const SampleCase cases[] = {
        {"8-bit zero", 8, 1, {0x80}, 0.0f},
        {"8-bit lowest", 8, 1, {0x00}, -1.0f},
        {"8-bit highest", 8, 1, {0xFF}, 127.0f / 128.0f},
        {"16-bit lowest", 16, 1, {0x00, 0x80}, -1.0f},
        {"16-bit half", 16, 1, {0x00, 0x40}, 0.5f},
        {"24-bit negative half", 24, 1, {0x00, 0x00, 0xC0}, -0.5f},
        {"32-bit quarter", 32, 1, {0x00, 0x00, 0x00, 0x20}, 0.25f},
        {"float quarter", -32, 3, floatRaw, 0.25f},
    };
    for (const SampleCase& c : cases) {
        const Bytes wav = wavWithRawSamples(c.bits, c.format, c.raw, 1);
        Sound::WavDecoder decoder(wav.data(), static_cast<long long>(wav.size()));
        EXPECT_EQ(decoder.getRate(), 8000) << c.name;
        EXPECT_EQ(decoder.getLengthFrames(), 1) << c.name;
        float out[4] = {9, 9, 9, 9};
        // Two frames are asked for and one exists: read returns the number delivered, then 0 at
        // the end.
        EXPECT_EQ(decoder.read(out, 2), 1) << c.name;
        EXPECT_EQ(out[0], c.expected) << c.name;
        EXPECT_EQ(out[1], c.expected) << c.name << ": mono goes to both sides";
        EXPECT_EQ(decoder.read(out, 2), 0) << c.name;
    }
}

TEST(WavDecoder, SkipsUnknownChunksAndOddPadding) {
    Bytes wav = encodeWav(std::vector<float>{0.5f, -0.5f}, 8000, 2, 16);
    // A 3-byte "LIST" chunk (padded to 4) between the format and the data.
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 lies between the format chunk and the data chunk. A reader that skipped just the 3
    // stated bytes would stop on the pad byte and misread the next chunk's name.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    Sound::WavDecoder decoder(wav.data(), static_cast<long long>(wav.size()));
    float out[2];
    ASSERT_EQ(decoder.read(out, 1), 1);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
    EXPECT_NEAR(out[1], -0.5f, 1e-4f);
}

TEST(WavDecoder, SeekBounds) {
    // 200 stereo samples make 100 frames. Position 100, the end, is a valid target with nothing
    // left to read; 99 is the last one that yields a frame.
    const Bytes wav = encodeWav(std::vector<float>(200, 0.1f), 8000, 2, 16);
    Sound::WavDecoder decoder(wav.data(), static_cast<long long>(wav.size()));
    EXPECT_TRUE(decoder.seek(100));
    float out[2];
    EXPECT_EQ(decoder.read(out, 1), 0);
    EXPECT_FALSE(decoder.seek(101));
    EXPECT_FALSE(decoder.seek(-1));
    EXPECT_TRUE(decoder.seek(99));
    EXPECT_EQ(decoder.read(out, 1), 1);
}

TEST(WavDecoder, RefusalsSayWhy) {
    const Bytes wav = encodeWav(std::vector<float>(20, 0.1f), 8000, 2, 16);
    Bytes noData(wav.begin(), wav.begin() + 36);
    try {
        Sound::WavDecoder decoder(noData.data(), static_cast<long long>(noData.size()));
        FAIL() << "opened without a data chunk";
    } catch (const Sound::Exception& e) {
        EXPECT_EQ(e.getCode(), SND_ERR_DAMAGED_WAV);
        EXPECT_STREQ(e.what(), "it has no 'data' chunk");
    }
    Bytes adpcm = wav;
    adpcm[20] = 2;
    try {
        Sound::WavDecoder decoder(adpcm.data(), static_cast<long long>(adpcm.size()));
        FAIL() << "opened ADPCM";
    } catch (const Sound::Exception& e) {
        EXPECT_EQ(e.getCode(), SND_ERR_UNSUPPORTED_CONTENT);
    }
}

} // namespace
