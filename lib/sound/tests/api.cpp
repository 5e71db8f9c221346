// The calls' contracts outside of decoding: error codes and texts, calls on
// null, closed or foreign streams, Init and Close in every order.
#include "support_player.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <set>
#include <string>

using namespace SoundTest;

namespace {

// A quarter of a second, 11025 stereo frames. The header-only case in OpenRefusesWhatItCannotPlay
// counts on its samples starting at byte 44.
Bytes shortWav() {
    return encodeWav(renderSignal(44100, 0.25, 2), 44100, 2, 16);
}

TEST(SoundApi, VersionIsAtLeastWhatTheRunnerNeeds) {
    EXPECT_GE(FSOUND_GetVersion(), 3.73f);
}

TEST(SoundApi, ConstantsHaveTheValuesTheRunnerPasses) {
    EXPECT_EQ(FSOUND_FREE, -1);
    EXPECT_EQ(FSOUND_ALL, -3);
    EXPECT_EQ(FSOUND_INIT_GLOBALFOCUS, 2);
    EXPECT_EQ(FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0x28000);
}

TEST(SoundApi, EveryCodeHasItsOwnText) {
    std::set<std::string> texts;
    // Codes run from 0 without gaps. The set merges equal texts, so two codes sharing one would
    // leave it smaller than SND_ERR_COUNT.
    for (int code = 0; code < SND_ERR_COUNT; ++code) {
        const char* text = FMOD_ErrorString(code);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::string(text).size(), 5u) << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(SND_ERR_COUNT));
    // The neighbours on both sides of the valid range, a value far outside and the lowest int,
    // which is written as a subtraction because 2147483648 does not fit an int.
    const int unknown[] = {-1, SND_ERR_COUNT, 1000, -2147483647 - 1};
    for (int code : unknown)
        EXPECT_STREQ(FMOD_ErrorString(code), "Unknown error code") << code;
}

// A plain TEST, as these calls need a library that is not open, while the Player tests play
// streams without an Init of their own.
TEST(SoundApi, EverythingFailsCleanlyBeforeInit) {
    FSOUND_Close(); // closing what was never opened is fine
    const Bytes wav = shortWav();
    EXPECT_EQ(FSOUND_Stream_Open(wav.data(), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size())), nullptr);
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_NOT_INITIALISED);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, nullptr), -1);
    EXPECT_FALSE(FSOUND_SetMute(FSOUND_ALL, true));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_NOT_INITIALISED);
    // Two stereo frames, hence four samples.
    short buffer[4];
    EXPECT_FALSE(Sound::mixFrames(buffer, 2));
}

TEST(SoundApi, InitWithoutADeviceSaysSo) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_NO_DEVICE);
    EXPECT_NE(std::string(FMOD_ErrorString(FSOUND_GetError())).find("sound device"), std::string::npos);
    // A variable that was unset is removed again instead of being left as an empty string, so
    // later tests see the environment they started with.
    if (previous != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    FSOUND_Close();
    // And the failure leaves nothing behind: a working driver opens afterwards.
    EXPECT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS)) << Sound::getLastErrorDetail();
    FSOUND_Close();
}

// Rate and channel count must both be positive. Flags of 0 are accepted in
// CloseWithStreamsOpenAndAfterSdlQuit, so they are not what fails here.
TEST(SoundApi, InitRefusesNonsenseArguments) {
    EXPECT_FALSE(FSOUND_Init(0, 32, 0));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_INVALID_PARAM);
    EXPECT_FALSE(FSOUND_Init(44100, 0, 0));
    EXPECT_FALSE(FSOUND_Init(-44100, 32, 0));
}

TEST(SoundApi, SecondInitIsAcceptedAndKeepsStreams) {
    ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
    const Bytes wav = shortWav();
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open(wav.data(), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size()));
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_NONE);
    // The stream was opened before the second Init. That it still takes a seek shows that Init
    // kept the running system, since a new one would not know this pointer.
    EXPECT_TRUE(FSOUND_Stream_SetTime(stream, 100));
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    FSOUND_Close();
    // Closing twice in a row must be harmless, as the second call finds no system.
    FSOUND_Close();
}

// Play reports failure as -1, because 0 is a channel number; the calls that return a time or a
// length fall back to 0.
TEST_F(Player, NullStreamCallsFailCleanly) {
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, nullptr), -1);
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_INVALID_PARAM);
    EXPECT_FALSE(FSOUND_Stream_Stop(nullptr));
    EXPECT_FALSE(FSOUND_Stream_SetTime(nullptr, 10));
    EXPECT_EQ(FSOUND_Stream_GetTime(nullptr), 0);
    EXPECT_FALSE(FSOUND_Stream_Close(nullptr));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(Sound::getLengthMs(nullptr), 0);
}

TEST_F(Player, ClosedAndForeignStreamsAreNeverTouched) {
    const Bytes wav = shortWav();
    FSOUND_STREAM* stream = open(wav);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(FSOUND_Stream_Close(stream));
    // stream now dangles; the calls must recognise it without reading it.
    EXPECT_FALSE(FSOUND_Stream_Close(stream));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_UNKNOWN_STREAM);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, stream), -1);
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 0);
    // The address of a live int plays the part of a pointer that was never a stream. System::knows
    // only compares addresses, so it can answer for this one and for a dangling one alike.
    int notAStream = 0;
    EXPECT_FALSE(FSOUND_Stream_SetTime(reinterpret_cast<FSOUND_STREAM*>(&notAStream), 5));
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_UNKNOWN_STREAM);
}

TEST_F(Player, OpenRefusesWhatItCannotPlay) {
    const Bytes wav = shortWav();
    struct OpenCase {
        const char* name;
        const void* data;
        unsigned mode;
        int offset;
        int length;
        int error;
    };
    const unsigned char noise[64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const OpenCase cases[] = {
        {"null data", nullptr, FSOUND_LOADMEMORY, 0, 100, SND_ERR_INVALID_PARAM},
        {"zero length", wav.data(), FSOUND_LOADMEMORY, 0, 0, SND_ERR_INVALID_PARAM},
        {"negative length", wav.data(), FSOUND_LOADMEMORY, 0, -5, SND_ERR_INVALID_PARAM},
        {"negative offset", wav.data(), FSOUND_LOADMEMORY, -1, 100, SND_ERR_INVALID_PARAM},
        {"file name mode", "music.ogg", 0, 0, 0, SND_ERR_UNSUPPORTED_MODE},
        {"unknown bytes", noise, FSOUND_LOADMEMORY, 0, sizeof(noise), SND_ERR_UNKNOWN_FORMAT},
        {"wav header only", wav.data(), FSOUND_LOADMEMORY, 0, 44, SND_ERR_DAMAGED_WAV},
    };
    for (const OpenCase& c : cases) {
        EXPECT_EQ(FSOUND_Stream_Open(c.data, c.mode, c.offset, c.length), nullptr) << c.name;
        EXPECT_EQ(FSOUND_GetError(), c.error) << c.name << ": " << Sound::getLastErrorDetail();
    }
    ASSERT_NE(open(wav), nullptr);
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_NONE) << "success clears the error";
}

TEST_F(Player, PlayOnChannels) {
    const Bytes wav = shortWav();
    FSOUND_STREAM* stream = open(wav);
    ASSERT_NE(stream, nullptr);
    // Channels are numbered 0 to 31, so 32 is the first number out of range.
    EXPECT_EQ(FSOUND_Stream_Play(32, stream), -1) << "no channel 32 of 32";
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FSOUND_Stream_Play(5, stream), 5);
    EXPECT_FALSE(FSOUND_SetMute(2, true)) << "only all channels mute";

    // Every channel taken: the next stream finds none free.
    std::vector<FSOUND_STREAM*> others;
    // The first stream still holds channel 5, so 31 more take up the remaining channels.
    for (int i = 0; i < 31; ++i) {
        others.push_back(open(wav));
        ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, others.back()), 0);
    }
    FSOUND_STREAM* extra = open(wav);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, extra), -1);
    EXPECT_EQ(FSOUND_GetError(), SND_ERR_NO_CHANNEL);
    ASSERT_TRUE(FSOUND_Stream_Stop(others[3]));
    EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, extra), 0) << "a stopped stream frees its channel";
}

// The runner may close the sound layer with streams open, or after its
// device has shut SDL down: neither may crash or leak.
TEST(SoundApi, CloseWithStreamsOpenAndAfterSdlQuit) {
    const Bytes wav = shortWav();
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open(wav.data(), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size()));
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    // The stream is still playing here. The System destructor stops it in the mixer before
    // deleting it, so the audio thread cannot render a deleted stream.
    FSOUND_Close();
    // The pointer dangles now and no system is left to look it up in, so the call has to fail
    // without reading it.
    EXPECT_FALSE(FSOUND_Stream_Close(stream)) << "closed with the system";

    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    stream = FSOUND_Stream_Open(wav.data(), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size()));
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    // Shuts the audio device down underneath a playing stream. Seeking, closing the stream and
    // closing the library must all still work afterwards, although each of them deals with a
    // device that SDL has already ended.
    SDL_Quit();
    EXPECT_TRUE(FSOUND_Stream_SetTime(stream, 10));
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    FSOUND_Close();
}

} // namespace
