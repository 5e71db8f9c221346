// One run through SDL's dummy driver in real time: the stream's time must
// follow the tick clock, which is what the runner's demo clock rests on.
#include "sound.h"
#include "support_signal.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace SoundTest;

namespace {

TEST(RealTime, GetTimeTracksTheTickClock) {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS)) << Sound::getLastErrorDetail();
    const Bytes wav = encodeWav(renderSignal(44100, 3.0, 2), 44100, 2, 16);
    FSOUND_STREAM* stream =
        FSOUND_Stream_Open(wav.data(), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size()));
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);

    // As the runner does: position, wait, take the clock from the stream.
    ASSERT_TRUE(FSOUND_Stream_SetTime(stream, 500));
    SDL_Delay(50);
    const int startTicks = static_cast<int>(SDL_GetTicks()) - FSOUND_Stream_GetTime(stream);
    int worst = 0;
    for (int i = 0; i < 50; ++i) {
        SDL_Delay(20);
        const int clock = static_cast<int>(SDL_GetTicks()) - startTicks;
        const int music = FSOUND_Stream_GetTime(stream);
        worst = std::abs(clock - music) > worst ? std::abs(clock - music) : worst;
    }
    EXPECT_LE(worst, 50) << "music time strayed from the tick clock by up to " << worst << " ms";
    EXPECT_GT(FSOUND_Stream_GetTime(stream), 1400) << "about a second of play after 500 ms";
    FSOUND_Close();
    SDL_Quit();
}

} // namespace
