#ifndef SUPPORT_PLAYER_H
#define SUPPORT_PLAYER_H

#include "sound.h"
#include "support_signal.h"

#include <gtest/gtest.h>

#include <vector>

namespace SoundTest {

// The sound system open on SDL's dummy driver, with the device held still so
// that the test itself plays the callback's part.
class Player : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS))
            << FMOD_ErrorString(FSOUND_GetError()) << " / " << Sound::getLastErrorDetail();
        ASSERT_TRUE(Sound::pauseDevice(true));
    }
    void TearDown() override { FSOUND_Close(); }

    static std::vector<short> mix(int frames) {
        std::vector<short> out(static_cast<size_t>(frames) * 2, 12345);
        EXPECT_TRUE(Sound::mixFrames(out.data(), frames));
        return out;
    }

    static FSOUND_STREAM* open(const Bytes& bytes) {
        return FSOUND_Stream_Open(bytes.data(), FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0,
                                  static_cast<int>(bytes.size()));
    }
};

} // namespace SoundTest

#endif
