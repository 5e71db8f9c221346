/*
 * Builds a fresh folder for a runner test and supplies what the test feeds into it: script and
 * sound makers, an effect that logs its calls, and key presses put on SDL's queue. A Stage comes
 * first, since it empties and refills the folder and moves the process into bin/. The test then
 * writes the configuration and script, hands a Base the archives and runs it. The archive paths
 * resolve against the working directory, so the Stage has to outlive the runner's use of them.
 * That directory belongs to the whole process, so stages that overlap must be destroyed in reverse
 * order.
 */
#ifndef BASE_STAGE_H
#define BASE_STAGE_H

// A small stage for runner tests: a folder under the test output with bin/ (the
// working directory while a test runs), data/ and screenshots/, and beside them the
// configuration, the HUD font and logo, a script and a short music file, all made
// here. The runner is given the entry point's archives relative to bin/.
#include "support_hud.h"
#include "tn_base.h"
#include "tn_effect.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace basetest {

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file whole. The fatal assertion needs a function that returns void, and it
// leaves this function alone: the calling test is marked failed but goes on.
inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// seconds of a quiet 440 Hz tone, 44100 Hz, 16-bit stereo PCM.
inline std::vector<unsigned char> makeWav(float seconds) {
    // Fractions of a frame are cut off. 6 seconds give 264600 frames and, at two samples of two
    // bytes, 1058400 bytes.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100.0f);
    const std::uint32_t dataBytes = frames * 4;
    std::vector<unsigned char> wav;
    // Low byte first, as RIFF wants it, whatever the byte order of the machine.
    auto put32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<unsigned char>(v));
        wav.push_back(static_cast<unsigned char>(v >> 8));
    };
    // Copies exactly four characters and no terminating zero, which is why "fmt " carries a
    // trailing space.
    auto tag = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // Length of the format fields that follow: PCM, two channels, frames per second, bytes per
    // second, 4 bytes per frame, 16 bits per sample.
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A square wave: frames 0 to 49 hold -800, 50 to 99 hold 800, and so on. A period is 100
        // frames, so 44100 / 100 = 441 of them pass in a second.
        const std::int16_t s = static_cast<std::int16_t>((i / 50) % 2 ? 800 : -800);
        put16(static_cast<std::uint16_t>(s));
        put16(static_cast<std::uint16_t>(s));
    }
    return wav;
}

// A script of count top-level effects name0, name1, ... each lasting from start to end.
inline std::string makeScript(int count, const std::string& name, float start, float end) {
    std::string text = "<script>\n";
    for (int i = 0; i < count; ++i) {
        // std::to_string writes six decimals, so an end of 0.51 becomes "0.510000". The name goes
        // in as it is and must hold no character that XML treats specially.
        text += "\t<effect name=\"" + name + std::to_string(i) + "\" start=\"" + std::to_string(start) +
                "\" end=\"" + std::to_string(end) + "\"/>\n";
    }
    return text + "</script>\n";
}

class Stage {
public:
    // Two live stages must not share a name, for the second would empty the first one's folder.
    // Paths built from root are also used after the move into bin/, so YD_OUTPUT_DIR has to be
    // absolute.
    explicit Stage(const std::string& name) : root(std::string(YD_OUTPUT_DIR) + "/base_" + name + "/") {
        std::error_code error;
        // Leftovers of an earlier run go first, so that a file found later was made by this one.
        // The error code keeps these calls from throwing; a missing bin/ still shows, because the
        // change of directory below throws.
        std::filesystem::remove_all(root, error);
        for (const char* sub : {"bin", "data", "screenshots"})
            std::filesystem::create_directories(root + sub, error);
        copyHudAssets();
        hudtest::writeBytes(root + "music.wav", makeWav(6.0f));
        // Remembered before the move, since the destructor has to go back to it.
        mOldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(root + "bin");
    }
    // Restores the directory but leaves the files for inspection; the next stage of the same name
    // clears them. The error code keeps the destructor from throwing.
    ~Stage() {
        std::error_code error;
        std::filesystem::current_path(mOldDirectory, error);
    }
    // A copy would restore the working directory a second time, perhaps in the middle of another
    // stage.
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void config(const std::string& text) { writeText(root + "tolvenhark.xml", text); }
    std::string config() const { return readText(root + "tolvenhark.xml"); }
    void file(const std::string& name, const std::string& text) { writeText(root + name, text); }

    // The entry point's archives.
    void addArchives(Tolvenhark::Base& base) const {
        base.addArchive("../");
        base.addArchive("../data/");
        base.addScreenshotArchive("../screenshots/");
    }

    const std::string root;

private:
    void copyHudAssets() {
        const std::string generated = std::string(YD_OUTPUT_DIR) + "/../generated/";
        std::error_code error;
        const bool font =
            std::filesystem::copy_file(generated + "tolvenhark.font", root + "tolvenhark.font",
                                       std::filesystem::copy_options::overwrite_existing, error);
        const bool logo =
            std::filesystem::copy_file(generated + "tolvenhark_logo.png", root + "tolvenhark_logo.png",
                                       std::filesystem::copy_options::overwrite_existing, error);
        // If either copy fails, both files are made in code, replacing one that did arrive, so the
        // font and the logo come from the same source.
        if (!font || !logo) {
            hudtest::writeBytes(root + "tolvenhark.font", hudtest::blockFont());
            hudtest::writeLogo(root, 120, 20, [](int, int) { return 0xFF886622u; });
        }
    }

    std::filesystem::path mOldDirectory;
};

// An effect that needs no OpenGL: it records what the runner hands it.
class RecordingEffect : public Tolvenhark::Effect {
public:
    struct Trigger {
        float time;
        std::string name;
        std::string value;
    };
    struct Update {
        float time;
        float deltaTime;
        float progress;
    };

    void setup(AM::ArchiveManager&) override { ++setups; }
    // The links are stored before setup runs and the flag is set after it, so an effect whose
    // setup throws stays uninitialised. archives is dereferenced and must not be null.
    void setupInternal(Tolvenhark::DeviceSDL* device, AM::ArchiveManager* archives) override {
        mDevice = device;
        mArchiveManager = archives;
        setup(*archives);
        mInitialised = true;
    }
    void executeTrigger(float time, const std::string& name, const std::string& value) override {
        triggers.push_back({time, name, value});
    }
    void update(float time, float deltaTime, float progress) override {
        // Recorded before the callback runs, so onUpdate finds the current call in updates.back().
        // An empty onUpdate is skipped.
        updates.push_back({time, deltaTime, progress});
        if (onUpdate)
            onUpdate(*this);
    }

    int setups = 0;
    std::vector<Trigger> triggers;
    std::vector<Update> updates;
    std::function<void(RecordingEffect&)> onUpdate;
};

// Queues a key press as SDL would deliver it.
inline void pushKey(SDLKey sym, SDLMod mod = KMOD_NONE) {
    // One call queues two events, the press and then its release, with the same symbol and
    // modifiers. SDL copies an event into its queue, so the variable can be changed and pushed
    // again.
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

} // namespace basetest

#endif
