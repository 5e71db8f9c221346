#ifndef TN_BASE_H
#define TN_BASE_H

// tolvenhark: the demo runner. Base reads the configuration "tolvenhark.xml",
// opens the window and the music, loads the timeline script, sets up every bound
// effect behind a loading screen and then runs the frame loop at the music's
// clock, with the global keys, the editing HUD, the mini HUD, screenshots and
// video dumps; at exit it writes part of the configuration back.
// Ownership: Base owns its archive managers, the timeline, the music bytes and
// stream, the device, the two HUDs and the video writer. Effects are the caller's:
// they are bound by name and must be destroyed before Base, while the window lives.
// Failure: Tolvenhark::Exception (and the errors of the layers below) from load
// and run, naming the file and what in it is wrong; a failed save, screenshot or
// write-back is said on standard error and leaves the previous file whole; a
// read-only script is not saved over. The user's work is kept, and no copy of it
// ever replaces another: a save that would drop what the timeline does not hold
// keeps the old file as "<script>.bak" (or, when that name is taken, the first free
// "<script>.1.bak", "<script>.2.bak", ...), and edits not saved go to
// "<script>.unsaved" (likewise numbered) at exit and at once when SIGHUP, SIGTERM or
// SIGINT comes, which then acts as the quit event; a run's later edits replace its
// own recovery file. Copies get the script's permission bits. Where the script's
// folder takes no new files, a rewrite in place keeps the old file in the first
// write archive meanwhile, and does not happen when it cannot. Base catches those
// signals while it lives. The destructor reports what goes wrong and never throws.
// Programming errors stop at TN_ASSERT.
// Depends on: am, xml, script, sound, engine (the 3D device's texture manager),
// SDL 1.2, OpenGL and GLU.

#include "am.h"
#include "script.h"
#include "sound.h"
#include "tn_events.h"
#include "tn_globalkeys.h"
#include "tn_signalcatcher.h"

#include <string>

namespace Xml {
class XmlParser;
}

namespace Tolvenhark {

class DeviceSDL;
class Effect;
class HUD;
class MiniHUD;

class Base {
public:
    Base();
    // Writes the configuration back when load ran to its end, then frees everything.
    ~Base();

    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // An empty name adds nothing.
    void addArchive(const std::string& pFilename);
    void addScreenshotArchive(const std::string& pFilename);
    // Binds effect to the timeline effects called name; a later binding of the
    // name replaces the earlier one. Not owned; run sets it up.
    void addEffect(const std::string& name, Effect* effect);

    // Reads the configuration and prepares everything; called once, after the
    // archives are added and before the effects are made.
    void load(const std::string& path);
    // The loading phase and the frame loop, until the timeline ends or the
    // viewer quits.
    void run();
    // Writes start, mute, window mode and mini HUD back into the configuration.
    // False when the file was not written (and said so).
    bool save();

    float getMusicTime() const;
    void setMusicTime(float time);

    // Read access for whoever drives or watches the runner.
    bool isLoaded() const { return mLoaded; }
    bool isPaused() const { return mPaused; }
    bool isMuted() const { return mMute; }
    bool wantsFullscreen() const { return mFullscreen; }
    float getStartTime() const { return mStartTime; }
    float getHeldTime() const { return mHeldTime; }
    int getFrameSkip() const { return mFrameSkip; }
    DeviceSDL* getDevice() const { return mDevice; }
    HUD* getHud() const { return mHud; }
    MiniHUD* getMiniHud() const { return mMiniHud; }
    AM::VideoFile* getVideoFile() const { return mVideoFile; }
    FSOUND_STREAM* getStream() const { return mStream; }
    const Script::ScriptEngine& getScriptEngine() const { return mScriptEngine; }
    Script::ScriptEngine& getScriptEngine() { return mScriptEngine; }
    AM::ArchiveManager& getArchiveManager() { return mArchiveManager; }

    // The loading-screen effect, set by the entry point before run; not owned,
    // not bound to the timeline.
    Effect* mLoadingEffect;

private:
    struct FrameState;

    void readTime(Xml::XmlParser& document);
    void readHud(Xml::XmlParser& document);
    void readWindows(Xml::XmlParser& document);
    void readArchives(Xml::XmlParser& document);
    void readMusic(Xml::XmlParser& document);
    void readScripts(Xml::XmlParser& document);
    void readVideoDump(Xml::XmlParser& document);
    void openMusic(const std::string& file, bool mute);
    void loadScript(const std::string& file);
    // Takes note of the latest end among the top-level effects from firstNew on.
    void noteLatestEnd(size_t firstNew);

    void loadingPhase();
    void startMusic();
    void frame(FrameState& state);
    // One poll of the device into mEvents; a signal caught since the last poll keeps
    // the edits and comes first in the list as a quit entry.
    void pollDevice();
    bool pollInput();
    void applyGlobalKey(const Events::Entry& key, FrameState& frameState);
    void pauseOrResume();
    void saveScript();
    // Keeps the file a save would replace as "<script>.bak" (or the first free
    // numbered name) when the timeline does not hold all of it; false when the save
    // must not go on.
    bool backUpWhatASaveDrops();
    // Edits not saved go to the run's recovery file: "<script>.unsaved" (or the first
    // free numbered name) beside the script, else in the first write archive.
    void keepUnsavedEdits();
    // False when the run has no recovery file yet, or it could not be replaced.
    bool replaceRecoveryFile(const std::string& text);
    void writeRecoveryFile(const std::string& text);
    // The script's permission bits for its copies; -1 when it is in no folder.
    int scriptMode(int archive) const;
    bool scriptIsReadOnly() const;
    void takeScreenshot(AM::Image& framePicture);
    void feedHuds(FrameState& state);
    void dumpFrame(FrameState& state);
    // Stops and closes the stream and the sound library; safe to call again.
    void closeMusic() noexcept;
    float currentTime() const;
    GlobalKeys::State keyState() const;
    void setKeyState(const GlobalKeys::State& state);

    // First, so that SDL, started later, finds the signals taken; restored last.
    SignalCatcher mSignals;
    AM::ArchiveManager mArchiveManager;
    AM::ArchiveManager mScreenshotArchiveManager;
    Script::ScriptEngine mScriptEngine;
    std::string mMusicFile;
    AM::ArchiveManager::File mMusicData;
    std::string mScriptFile;
    FSOUND_STREAM* mStream;
    float mHeldTime;
    bool mPaused;
    bool mMute;
    bool mLoaded;
    bool mFullscreen;
    int mLastHudTick;
    float mStartTime;
    float mAverageFrameTime;
    DeviceSDL* mDevice;
    Events mEvents;
    HUD* mHud;
    MiniHUD* mMiniHud;
    int mStartTicks;
    AM::VideoFile* mVideoFile;
    int mFrameSkip;

    bool mSoundInitialised;
    // A script that loaded only in part must not be saved over: the part that
    // did not load would be lost.
    bool mScriptPartial;
    // The timeline's text as last loaded or saved, when the writer could hold it.
    std::string mScriptText;
    bool mScriptSaved;
    // The top-level effect that sets the timeline's end, and the script it came
    // from: where a video dump's clock must still move.
    struct LatestEnd {
        std::string script;
        std::string effect;
        float end = 0.0f;
    };
    LatestEnd mLatestEnd;
    // The recovery file this run wrote, if any: where (one of the two managers
    // above), under which name, and what it holds.
    AM::ArchiveManager* mRecoveryArchives;
    std::string mRecoveryName;
    std::string mRecoveryText;
};

} // namespace Tolvenhark

#endif
