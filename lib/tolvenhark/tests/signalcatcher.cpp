// The signals that end the program, caught and counted, and what SDL makes of them
// with and without the catcher.
#include "tn_signalcatcher.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <csignal>

using Tolvenhark::SignalCatcher;

namespace {

bool sdlQuitQueued() {
    SDL_PumpEvents();
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        quit = quit || event.type == SDL_QUIT;
    return quit;
}

} // namespace

TEST(SignalCatcher, CountsTheSignalsAndGivesThePreviousHandlersBack) {
    for (int signal : SignalCatcher::kSignals) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction saved;
        ASSERT_EQ(sigaction(signal, &ignore, &saved), 0);
        {
            SignalCatcher catcher;
            EXPECT_FALSE(catcher.caught()) << signal;
            std::raise(signal);
            std::raise(signal);
            EXPECT_TRUE(catcher.caught()) << signal;
            EXPECT_FALSE(catcher.caught()) << "two before a look count as one: " << signal;
        }
        struct sigaction after;
        ASSERT_EQ(sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << signal;
        sigaction(signal, &saved, nullptr);
    }
}

TEST(SignalCatcher, SdlStartedMeanwhileLeavesTheSignalsToIt) {
    // Alone, SDL turns SIGTERM into a quit event of its own.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::raise(SIGTERM);
    EXPECT_TRUE(sdlQuitQueued());
    SDL_Quit();

    SignalCatcher catcher;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_FALSE(sdlQuitQueued());
    EXPECT_TRUE(catcher.caught());
    SDL_Quit();
    std::raise(SIGHUP);
    EXPECT_TRUE(catcher.caught()) << "SDL's exit leaves the catcher in place";
}
