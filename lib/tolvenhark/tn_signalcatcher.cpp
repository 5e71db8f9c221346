#include "tn_signalcatcher.h"

#include <cstdio>

namespace Tolvenhark {

namespace {

// Written by the handler alone, read by the runner: a count rather than a flag, so
// that taking a signal never loses one that arrives meanwhile.
volatile sig_atomic_t gCaught = 0;

void onSignal(int) {
    gCaught = gCaught + 1;
}

} // namespace

const int SignalCatcher::kSignals[3] = {SIGHUP, SIGTERM, SIGINT};

SignalCatcher::SignalCatcher() : mPrevious(), mInstalled(), mSeen(gCaught) {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    // Reads and writes going on when a signal comes are carried on, not failed.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < 3; ++i) {
        mInstalled[i] = sigaction(kSignals[i], &action, &mPrevious[i]) == 0;
        if (!mInstalled[i])
            std::fprintf(stderr,
                         "[Tolvenhark] Could not catch signal %d: the edits are not kept when it comes\n",
                         kSignals[i]);
    }
}

SignalCatcher::~SignalCatcher() {
    for (int i = 0; i < 3; ++i)
        if (mInstalled[i])
            sigaction(kSignals[i], &mPrevious[i], nullptr);
}

bool SignalCatcher::caught() {
    const sig_atomic_t now = gCaught;
    if (now == mSeen)
        return false;
    mSeen = now;
    return true;
}

} // namespace Tolvenhark
