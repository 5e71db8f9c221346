#ifndef STAGEPLAYER_H
#define STAGEPLAYER_H

// The demo program started on a stage (stagerun.h) and left running, as a user has
// it: keys sent to its window with xdotool, signals sent to it, its exit waited
// for. Every wait is a bounded poll, so a loaded machine makes a test slower, not
// wrong. The keys go to the window by its id, never to whatever has the focus: the
// test command runs other windows on the same display.

#include "stagerun.h"

#include "am.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

namespace StageRun {

// Polls until done() or the bound has passed; what done() said last.
inline bool waitFor(const std::function<bool()>& done, double seconds = 120.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

class Player {
public:
    // caption: the window's, as the stage's configuration gives it; letters, digits
    // and blanks, and unique on the display. before: shell commands in front of the
    // program (a umask), as for Stage::run.
    Player(const Stage& stage, const std::string& caption, const std::string& before = "")
        : mStage(stage), mCaption(caption), mBefore(before) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() {
        if (running()) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }

    // Starts the program and waits for its frame loop, the first part of it that
    // takes keys: S is pressed until a screenshot comes.
    ::testing::AssertionResult start() {
        fs::copy_file(YD_DEMO_PROGRAM, mStage.folder() / "bin" / "quenmaravostil",
                      fs::copy_options::overwrite_existing);
        // A busy virtual X server now and then refuses a connection for a moment.
        for (int attempt = 0; attempt < 10; ++attempt) {
            fs::remove(screenshot());
            launch();
            waitFor([&] {
                if (!running() || fs::exists(screenshot()))
                    return true;
                findWindow();
                if (!mWindow.empty())
                    send("s");
                return false;
            });
            if (running() && fs::exists(screenshot())) {
                mMiniHud = miniHudShown(takeScreenshot());
                return ::testing::AssertionSuccess();
            }
            if (running() || mStage.errors().find("Couldn't open X11 display") == std::string::npos)
                break;
        }
        return ::testing::AssertionFailure() << "the demo's frame loop did not start: " << mStage.errors();
    }

    // Sends keys (xdotool's names, blank-separated), and after them F and S, and
    // waits for a screenshot with the mini HUD toggled: since the keys come before
    // the F, every one of them has been through a frame by then. An S still on its
    // way from before shows the mini HUD as it was and is passed over; S is pressed
    // again while none comes, since the mini HUD is painted only once the time it
    // shows has moved.
    ::testing::AssertionResult keysThrough(const std::string& keys) {
        mMiniHud = !mMiniHud;
        send(keys + " f s");
        bool seen = false;
        int looks = 0;
        waitFor([&] {
            if (!running())
                return true;
            if (fs::exists(screenshot()))
                seen = miniHudShown(takeScreenshot()) == mMiniHud;
            else if (++looks % 5 == 0)
                send("s");
            return seen;
        });
        if (seen)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the keys '" << keys << "' were not seen through: " << (running() ? "" : "the demo ended: ")
               << mStage.errors();
    }

    void signal(int number) const { kill(mPid, number); }

    bool running() {
        if (mPid <= 0)
            return false;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == 0)
            return true;
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        mPid = 0;
        return false;
    }

    // The exit status, -1 after a signal or when the program is still running at
    // the bound.
    int waitForExit() {
        if (!waitFor([&] { return !running(); }))
            return -1;
        return mStatus;
    }

private:
    fs::path screenshot() const { return mStage.folder() / "screenshots" / "screenshot.png"; }

    void launch() {
        mWindow.clear();
        const std::string command =
            "cd '" + (mStage.folder() / "bin").string() + "' && " + mBefore +
            "exec env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
            "./quenmaravostil > ../run.out 2> ../run.err";
        mPid = fork();
        if (mPid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // The visible window of that caption: the one SDL made last, since an OpenGL
    // window may be made anew while it opens.
    void findWindow() {
        std::istringstream found(
            commandOutput("xdotool search --onlyvisible --name '^" + mCaption + "$' 2>/dev/null"));
        for (std::string line; std::getline(found, line);)
            if (!line.empty())
                mWindow = line;
    }

    void send(const std::string& keys) const {
        const std::string command = "xdotool key --window " + mWindow + " " + keys + " > /dev/null 2>&1";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
    }

    // Takes the screenshot out of the program's way before reading it, so that one
    // written meanwhile is there for the next look.
    AM::Image takeScreenshot() const {
        const fs::path taken = mStage.folder() / "seen.png";
        fs::rename(screenshot(), taken);
        AM::ArchiveManager archives;
        archives.addArchive(mStage.folder().string() + "/");
        return archives.loadImage("seen.png", -1, true);
    }

    // The mini HUD is drawn 5 pixels from the window's lower right corner, on a
    // picture that is one colour there without it.
    static bool miniHudShown(const AM::Image& frame) {
        const int width = frame->getWidth();
        const int height = frame->getHeight();
        const unsigned char* pixels = frame->getData();
        const unsigned char* background = pixels; // the top left corner
        for (int y = height - 37; y < height - 5; ++y)
            for (int x = width - 69; x < width - 5; ++x) {
                const unsigned char* p = pixels + 4 * (static_cast<size_t>(y) * width + x);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(p[c] - background[c]) > 40)
                        return true;
            }
        return false;
    }

    const Stage& mStage;
    const std::string mCaption;
    const std::string mBefore;
    pid_t mPid = 0;
    int mStatus = -1;
    std::string mWindow;
    bool mMiniHud = false;
};

} // namespace StageRun

#endif
