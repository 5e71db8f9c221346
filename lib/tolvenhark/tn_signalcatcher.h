#ifndef TN_SIGNALCATCHER_H
#define TN_SIGNALCATCHER_H

#include <signal.h>

namespace Tolvenhark {

// Catches the signals that ask the program to end, the terminal closing (SIGHUP),
// a shutdown (SIGTERM) and Ctrl+C (SIGINT), for as long as it lives, so that the
// runner can keep the user's edits before anything ends; the previous handlers
// come back when it goes. Made before SDL starts, it keeps SDL from taking SIGINT
// and SIGTERM for a quit event of its own. The handler only counts: whatever a
// signal leads to happens when the runner next asks.
class SignalCatcher {
public:
    static const int kSignals[3];

    SignalCatcher();
    ~SignalCatcher();

    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

    // Whether one of the signals arrived since the last call (or since the catcher
    // was made); several in between count as one.
    bool caught();

private:
    struct sigaction mPrevious[3];
    bool mInstalled[3];
    sig_atomic_t mSeen;
};

} // namespace Tolvenhark

#endif
