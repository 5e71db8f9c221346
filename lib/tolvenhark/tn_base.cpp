#include "tn_base.h"

#include "tn_assert.h"
#include "tn_device_sdl2d.h"
#include "tn_device_sdl3d.h"
#include "tn_effect.h"
#include "tn_exception.h"
#include "tn_frameclock.h"
#include "tn_hud.h"
#include "tn_minihud.h"

#include "am_archivedirectory.h"
#include "script_numbers.h"
#include "xml.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Tolvenhark {

namespace {

const char* const kConfigFile = "tolvenhark.xml";
const char* const kScreenshotFile = "screenshot.png";
const char* const kBackupSuffix = ".bak";
const char* const kRecoverySuffix = ".unsaved";
const float kRequiredSoundVersion = 3.73f;

// Seconds to the stream's milliseconds, truncated; a seek far past the end (Page
// Up has no bound) must not overflow the conversion.
int millisecondsOf(float seconds) {
    // The product is taken in double so that a large float is still compared exactly with the int
    // limits: 2.5 s gives 2500, while 3000000 s would be 3000000000 ms and is held at INT_MAX.
    const double ms = static_cast<double>(seconds) * 1000.0;
    // Written as a negated "less than" so that NaN, which fails every ordered comparison, lands
    // here too; ms != ms then tells it from a large value and turns it into 0.
    if (!(ms < static_cast<double>(INT_MAX)))
        return ms != ms ? 0 : INT_MAX;
    if (ms < static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(ms);
}

// The sound library's last error behind the music file's name, which a stream
// opened from memory does not know.
[[noreturn]] void throwSoundError(const std::string& musicFile) {
    const char* words = FMOD_ErrorString(FSOUND_GetError());
    const char* detail = Sound::getLastErrorDetail();
    if (detail[0] == '\0')
        throw Exception("[Tolvenhark] FMOD-ERROR; '%s': %s", musicFile.c_str(), words);
    throw Exception("[Tolvenhark] FMOD-ERROR; '%s': %s (%s)", musicFile.c_str(), words, detail);
}

// Reads and parses the configuration; false when its root is not "demo", a file
// that save leaves alone and load refuses.
bool readConfig(AM::ArchiveManager& archives, Xml::XmlParser& document) {
    AM::ArchiveManager::File file = archives.readFile(kConfigFile, -1);
    // A null file has two meanings, told apart by the manager's error text: with text the read
    // failed, without it there was nothing to give a reason for. The same pair of tests guards the
    // music and the script.
    if (file.isNull() && !archives.getError().empty())
        throw Exception("[Tolvenhark] Could not load '%s': %s", kConfigFile, archives.getError().c_str());
    if (file.isNull())
        throw Exception("[Tolvenhark] Could not load '%s'", kConfigFile);
    // The parser takes its length as an int, so the size is checked before the cast below could
    // change it.
    if (file->length > INT_MAX)
        throw Exception("[Tolvenhark] '%s' is too large", kConfigFile);
    try {
        document.parse(reinterpret_cast<const char*>(file->data), static_cast<int>(file->length));
    } catch (const Xml::XmlException& error) {
        throw Exception("[Tolvenhark] Could not read '%s': %s", kConfigFile, error.what());
    }
    // The document stays filled when the answer is false, which lets load name the root element it
    // found.
    return document.root.tag.name == "demo";
}

// Sets the attribute on every element of that name; false when there is none.
bool setOnEvery(Xml::XmlParser& document, const char* element, const char* attribute,
                const std::string& value) {
    bool found = false;
    // The iterator starts before the first match, so the ++ in the loop condition steps onto it
    // and no element is skipped.
    Xml::Iterator it = document.createIterator(element);
    while (++it) {
        it->setValue(attribute, value);
        found = true;
    }
    return found;
}

Xml::XmlTag closedElement(const char* name, const char* attribute, const std::string& value) {
    Xml::XmlTag tag = Xml::XmlTag::closedElement(name);
    tag.setValue(attribute, value);
    return tag;
}

const char* onOff(bool on) {
    return on ? "on" : "off";
}

// A size from the configuration: a whole number above 0. Anything else would open
// a window with nothing in it and break the frame copies later. A size the device
// cannot make is refused here too, where the attribute can still be named.
int readSize(const Xml::Iterator& window, const char* attribute) {
    const std::string& text = window->getValue(attribute);
    const int size = Script::readInt(text);
    if (size <= 0)
        throw Exception("[Tolvenhark] '%s': the window's %s '%s' is not a whole number above 0", kConfigFile,
                        attribute, text.c_str());
    if (size > DeviceSDL::kLargestSide)
        throw Exception("[Tolvenhark] '%s': the window's %s '%s' is above %d, the largest a window can be",
                        kConfigFile, attribute, text.c_str(), DeviceSDL::kLargestSide);
    return size;
}

// The root of a script that parsed but did not load whole.
std::string rootElementOf(const AM::ArchiveManager::File& data) {
    Xml::XmlParser document;
    document.parse(reinterpret_cast<const char*>(data->data), static_cast<int>(data->length));
    return document.root.tag.name;
}

// The text of an edited timeline; false (and the error in text) when the writer
// cannot hold it, as with a name holding a line feed.
bool timelineText(Script::ScriptEngine& engine, std::string& text) {
    // The one string carries either the result or the reason for failure, so the return value must
    // be looked at before text is used or compared.
    try {
        text = Script::SaveXML().saveMem(engine);
        return true;
    } catch (const Xml::XmlException& error) {
        text = error.what();
        return false;
    }
}

} // namespace

// What one call of run carries from frame to frame. demoTime has to persist because a video dump
// adds its step to the previous frame's time, and dumpCounter at 0 marks a frame that goes into
// the video.
struct Base::FrameState {
    explicit FrameState(float startTime) : demoTime(startTime), framePicture(new AM::ImageObject()) {}

    float demoTime;
    bool running = true;
    std::uint32_t previousTick = 0;
    FrameClock::RateRing ring;
    int dumpCounter = 0;
    // S was pressed: the frame drawn now is written once it is complete, since
    // what a window shows after its swap cannot be read back reliably.
    bool screenshotDue = false;
    AM::Image framePicture; // private and writable: screenshots and dumped frames
};

Base::Base()
    : mLoadingEffect(nullptr), mStream(nullptr), mHeldTime(0.0f), mPaused(false), mMute(false),
      mLoaded(false), mFullscreen(false), mLastHudTick(0), mStartTime(0.0f), mAverageFrameTime(0.0f),
      mDevice(nullptr), mHud(nullptr), mMiniHud(nullptr), mStartTicks(0), mVideoFile(nullptr), mFrameSkip(1),
      mSoundInitialised(false), mScriptPartial(false), mScriptSaved(false), mRecoveryArchives(nullptr) {}

// Nothing is written unless load ran to its end, so half-read settings cannot replace the file's.
// Edits and configuration have separate try blocks: a std::exception while keeping the edits is
// reported and the configuration is still saved, and none of these errors leaves the destructor,
// which would end the program.
Base::~Base() {
    if (mLoaded) {
        try {
            keepUnsavedEdits();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[Tolvenhark] The timeline's unsaved edits could not be kept: %s\n",
                         error.what());
        }
        try {
            save();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[Tolvenhark] Could not write '%s' back: %s\n", kConfigFile, error.what());
        } catch (...) {
            std::fprintf(stderr, "[Tolvenhark] Could not write '%s' back\n", kConfigFile);
        }
    }
    // The stream plays from mMusicData, which is freed after this body.
    closeMusic();
    delete mVideoFile;
    delete mHud;
    delete mMiniHud;
    delete mDevice;
}

void Base::addArchive(const std::string& pFilename) {
    if (!pFilename.empty())
        mArchiveManager.addArchive(pFilename);
}

void Base::addScreenshotArchive(const std::string& pFilename) {
    if (pFilename.empty())
        return;
    // The place the edits go when the script's folder takes no new files is also
    // where a rewrite in place of the script or the configuration keeps the old file
    // while it lasts.
    if (mScreenshotArchiveManager.addArchive(pFilename) != 0)
        return;
    if (const auto* folder =
            dynamic_cast<const AM::ArchiveDirectory*>(mScreenshotArchiveManager.getArchive(0)))
        mArchiveManager.setSpareFolder(folder->getPath());
}

// The effect is stored as a plain script callback. loadingPhase casts it back to Effect and
// asserts on the result, so anything bound directly on the engine must be an Effect as well.
void Base::addEffect(const std::string& name, Effect* effect) {
    TN_ASSERT(effect != nullptr);
    mScriptEngine.addCallback(name, effect);
}

// A second call stops at the assertion, before it could overwrite the two HUD pointers. The path
// must be added first because the configuration is itself read through the archive manager.
void Base::load(const std::string& path) {
    TN_ASSERT(mHud == nullptr && mMiniHud == nullptr);
    addArchive(path);
    mHud = new HUD(mArchiveManager);
    mMiniHud = new MiniHUD(mArchiveManager);

    Xml::XmlParser document;
    // Without a demo nothing below could start, and effects built on no window
    // would fail with errors that say nothing of the file.
    if (!readConfig(mArchiveManager, document))
        throw Exception("[Tolvenhark] '%s' has the root element '%s', where a configuration has 'demo'",
                        kConfigFile, document.root.tag.name.c_str());

    // The order matters. The windows come before the video dump, which takes its picture size from
    // the device; the listed archives come before music and scripts, whose files may lie in them;
    // the scripts come before the dump, which needs the timeline's end time.
    readTime(document);
    readHud(document);
    readWindows(document);
    readArchives(document);
    readMusic(document);
    readScripts(document);
    readVideoDump(document);
    // What an exit compares the timeline with, to tell whether edits would be lost.
    if (!mScriptFile.empty())
        mScriptSaved = timelineText(mScriptEngine, mScriptText);
    // Set last, so that a throw anywhere above leaves it false: run then refuses to start and the
    // destructor writes nothing back.
    mLoaded = true;
}

// With several time elements the last one wins, and without any the start stays at the
// constructor's 0. Infinity and NaN are refused because the music clock and the dump's step check
// both compute with this value.
void Base::readTime(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("time");
    while (++it) {
        const std::string& start = it->getValue("start");
        mStartTime = Script::readFloat(start);
        if (!std::isfinite(mStartTime))
            throw Exception("[Tolvenhark] '%s': the time's start '%s' is not a finite number", kConfigFile,
                            start.c_str());
    }
}

// One element with "on" is enough to show the mini HUD; a later one with another value does not
// hide it again.
void Base::readHud(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("hud");
    while (++it) {
        if (it->getValue("mini") == "on")
            mMiniHud->mVisible = true;
    }
}

// Each window element replaces the device of the one before, so the last one stays. The sizes are
// read before the old device goes. A mode other than exactly "fullscreen" means windowed, and a
// type other than "opengl" means the 2D device.
void Base::readWindows(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("window");
    while (++it) {
        const std::string caption = it->getValue("caption");
        const int width = readSize(it, "width");
        const int height = readSize(it, "height");
        mFullscreen = it->getValue("mode") == "fullscreen";
        const bool opengl = it->getValue("type") == "opengl";
        std::printf("Opening window ['%s'][%dx%d][%s][%s]\n", caption.c_str(), width, height,
                    mFullscreen ? "Fullscreen" : "Windowed", opengl ? "OpenGL" : "Software");
        // One device at a time: the old window goes before the new one opens.
        delete mDevice;
        // Cleared at once, because creating the new device may throw and the destructor would then
        // delete the old one a second time.
        mDevice = nullptr;
        if (opengl)
            mDevice = new DeviceSDL3D();
        else
            mDevice = new DeviceSDL2D();
        mDevice->open(caption, width, height, mFullscreen);
    }
    // Later code, from the video dump's format to the frame loop, uses the device without testing
    // it for null.
    if (mDevice == nullptr)
        throw Exception("[Tolvenhark] '%s' has no window element: there is nothing to show the demo in",
                        kConfigFile);
}

void Base::readArchives(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("archive");
    while (++it)
        mArchiveManager.addArchive(it->getValue("file"));
}

void Base::readMusic(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("music");
    while (++it)
        openMusic(it->getValue("file"), it->getValue("mute") == "on");
}

void Base::openMusic(const std::string& file, bool mute) {
    mMusicFile = file;
    mMute = mute;
    if (FSOUND_GetVersion() < kRequiredSoundVersion)
        throw Exception(
            "[Tolvenhark] FMOD-ERROR; '%s': You are using the wrong DLL version!  You should be using FMOD "
            "%.02f",
            mMusicFile.c_str(), static_cast<double>(kRequiredSoundVersion));
    AM::ArchiveManager::File data = mArchiveManager.readFile(mMusicFile, -1);
    if (data.isNull() && !mArchiveManager.getError().empty())
        throw Exception("[Tolvenhark] Could not read the music '%s': %s", mMusicFile.c_str(),
                        mArchiveManager.getError().c_str());
    if (data.isNull())
        throw Exception("[Tolvenhark] Could not find music in '%s'", mMusicFile.c_str());
    if (data->length > INT_MAX)
        throw Exception("[Tolvenhark] The music in '%s' is too large", mMusicFile.c_str());
    // The sound library would call no bytes a bad argument: the file is at fault.
    if (data->length == 0)
        throw Exception("[Tolvenhark] The music in '%s' is empty", mMusicFile.c_str());
    if (!FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS))
        throwSoundError(mMusicFile);
    mSoundInitialised = true;
    // The old stream reads the old bytes: it must be gone before they are.
    if (mStream != nullptr) {
        FSOUND_Stream_Close(mStream);
        mStream = nullptr;
    }
    mMusicData = data;
    mStream = FSOUND_Stream_Open(mMusicData->data, FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0,
                                 static_cast<int>(mMusicData->length));
    if (mStream == nullptr)
        throwSoundError(mMusicFile);
}

void Base::readScripts(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("script");
    while (++it)
        loadScript(it->getValue("file"));
}

void Base::loadScript(const std::string& file) {
    mScriptFile = file;
    AM::ArchiveManager::File data = mArchiveManager.readFile(mScriptFile, -1);
    if (data.isNull() && !mArchiveManager.getError().empty())
        throw Exception("[Tolvenhark] Could not read the scriptfile '%s': %s", mScriptFile.c_str(),
                        mArchiveManager.getError().c_str());
    if (data.isNull())
        throw Exception("[Tolvenhark] Could not find the scriptfile '%s'", mScriptFile.c_str());
    const size_t before = mScriptEngine.effects.size();
    bool whole = false;
    std::string root;
    try {
        whole =
            Script::LoadXML().loadMem(reinterpret_cast<const char*>(data->data), data->length, mScriptEngine);
        // The loader says false both for a script that stopped at a keyless spline
        // and for a file that is no script at all, such as a configuration.
        if (!whole)
            root = rootElementOf(data);
    } catch (const Xml::XmlException& error) {
        throw Exception("[Tolvenhark] Could not read the scriptfile '%s': %s", mScriptFile.c_str(),
                        error.what());
    }
    if (!whole && root != "script")
        throw Exception("[Tolvenhark] '%s' has the root element '%s', where a script has 'script'",
                        mScriptFile.c_str(), root.c_str());
    noteLatestEnd(before);
    if (!whole) {
        std::printf("[Tolvenhark] The scriptfile '%s' loaded only in part\n", mScriptFile.c_str());
        mScriptPartial = true;
        // The loader takes the timeline's end only after a whole file; without it the
        // part that did load would end at its first frame.
        mScriptEngine.init();
    }
    mHud->setScriptEngine(&mScriptEngine);
}

void Base::noteLatestEnd(size_t firstNew) {
    const std::vector<Script::Effect*>& effects = mScriptEngine.effects;
    // Strictly later, as the timeline takes its end: the first effect with it.
    for (size_t i = firstNew; i < effects.size(); ++i) {
        if (effects[i]->end > mLatestEnd.end) {
            mLatestEnd.script = mScriptFile;
            mLatestEnd.effect = effects[i]->name;
            mLatestEnd.end = effects[i]->end;
        }
    }
}

void Base::readVideoDump(Xml::XmlParser& document) {
    Xml::Iterator it = document.createIterator("videodump");
    if (!++it)
        return;
    const std::string name = it->getValue("name");
    // The frames take the window's size: the element's width and height are left.
    const int fps = Script::readInt(it->getValue("fps"));
    int fpsBase = Script::readInt(it->getValue("fpsbase"));
    int frameSkip = Script::readInt(it->getValue("frameskip"));
    if (fpsBase <= 0)
        fpsBase = 1;
    if (frameSkip <= 0)
        frameSkip = 1;
    if (fps <= 0)
        throw Exception("[Tolvenhark] The videodump '%s' needs a frame rate above 0, not %d", name.c_str(),
                        fps);
    // The clock must still move at the far end of the timeline, or the dump never ends.
    const float farthest = std::max(std::fabs(mStartTime), mScriptEngine.endTime);
    const double step = static_cast<double>(fpsBase) / fps / frameSkip;
    if (!FrameClock::dumpStepAdvances(farthest, fps, fpsBase, frameSkip)) {
        // A far end that is an effect's is what the author will look for.
        if (mScriptEngine.endTime > std::fabs(mStartTime))
            throw Exception("[Tolvenhark] '%s': the effect '%s' ends at %g s, where the videodump's step of "
                            "%g s (fps %d, fpsbase %d and frameskip %d in '%s') is too small for the clock "
                            "to add: the dump would never end",
                            mLatestEnd.script.c_str(), mLatestEnd.effect.c_str(),
                            static_cast<double>(mLatestEnd.end), step, fps, fpsBase, frameSkip, kConfigFile);
        throw Exception(
            "[Tolvenhark] '%s': the videodump's fps %d, fpsbase %d and frameskip %d make a step of "
            "%g s, too small for the clock to add at %g s: the dump would never end",
            kConfigFile, fps, fpsBase, frameSkip, step, static_cast<double>(farthest));
    }
    mFrameSkip = frameSkip;
    AM::VideoFile::Format format;
    format.width = mDevice->getWidth();
    format.height = mDevice->getHeight();
    format.frameRate = fps;
    format.frameRateBase = fpsBase;
    mVideoFile = AM::VideoFile::createForWrite(name, format, &mScreenshotArchiveManager);
    if (mVideoFile == nullptr)
        throw Exception("Could not find something that could write to '%s'", name.c_str());
}

// The file is read again and changed in place instead of being built from the members, so elements
// and attributes that Base does not manage go back with it. An unreadable file throws out of here,
// while a failed write is reported and returned as false.
bool Base::save() {
    Xml::XmlParser document;
    if (!readConfig(mArchiveManager, document))
        return true;

    char start[128];
    // Two decimals are kept, so a start of 12.346 comes back as 12.35 at the next load. The
    // longest finite float needs 39 digits before the point, well within the buffer.
    std::snprintf(start, sizeof start, "%.2f", static_cast<double>(mStartTime));
    // save is public and may be called before load has made the HUDs, hence the null test.
    const std::string mini = onOff(mMiniHud != nullptr && mMiniHud->mVisible);
    // Every element gets the value, since load takes the last time and any "on" hud.
    const bool hasTime = setOnEvery(document, "time", "start", start);
    // The results for music and window are dropped on purpose: a configuration without them gains
    // none, unlike time and hud, which are added below when absent.
    setOnEvery(document, "music", "mute", onOff(mMute));
    setOnEvery(document, "window", "mode", mFullscreen ? "fullscreen" : "windowed");
    const bool hasHud = setOnEvery(document, "hud", "mini", mini);
    // One walk that stays put: a new time becomes the first child, a new hud follows it.
    Xml::Iterator root = document.createIterator("");
    if (!hasTime)
        root.addChild(closedElement("time", "start", start));
    if (!hasHud)
        root.addChild(closedElement("hud", "mini", mini));

    std::string text;
    document.write(text, "\t");
    if (!mArchiveManager.writeFile(AM::makeFile(kConfigFile, text.data(), text.size()), -1)) {
        std::fprintf(stderr, "[Tolvenhark] Could not write '%s': %s\n",
                     mArchiveManager.locate(kConfigFile).c_str(), mArchiveManager.getError().c_str());
        return false;
    }
    return true;
}

// While running this is computed from ticks alone and does not ask the stream, so demo time moves
// on even when there is no music.
float Base::getMusicTime() const {
    if (mPaused)
        return mHeldTime;
    return FrameClock::musicTime(SDL_GetTicks(), mStartTicks);
}

// While paused a seek only changes the held time; pauseOrResume passes that time back in here when
// playback resumes, and the stream is moved then.
void Base::setMusicTime(float time) {
    if (!mPaused) {
        const int ms = millisecondsOf(time);
        if (mStream != nullptr) {
            FSOUND_Stream_SetTime(mStream, ms);
            // The clock is based on the position the stream reports after the seek, not on the one
            // asked for, so picture and sound agree even when the stream lands elsewhere.
            mStartTicks = FrameClock::startTicksFor(SDL_GetTicks(), FSOUND_Stream_GetTime(mStream));
        } else {
            // Without music the tick clock alone keeps the time.
            mStartTicks = FrameClock::startTicksFor(SDL_GetTicks(), ms);
        }
    }
    mHeldTime = time;
}

// The stream is closed before the library it belongs to. Resetting the pointer and the flag makes
// a second call do nothing, which is needed because run calls this and the destructor calls it
// again.
void Base::closeMusic() noexcept {
    if (mStream != nullptr) {
        FSOUND_Stream_Close(mStream);
        mStream = nullptr;
    }
    if (mSoundInitialised) {
        FSOUND_Close();
        mSoundInitialised = false;
    }
}

// Whether the loop ends or something throws, the music is closed before control goes back to the
// caller; an error is then passed on unchanged. At least one frame is drawn, since running is
// tested after it.
void Base::run() {
    if (!mLoaded || mDevice == nullptr || mHud == nullptr)
        throw Exception("[Tolvenhark] Nothing to run: '%s' was not loaded as a demo", kConfigFile);
    try {
        loadingPhase();
        startMusic();
        FrameState state(mStartTime);
        do {
            frame(state);
        } while (state.running);
    } catch (...) {
        closeMusic();
        throw;
    }
    closeMusic();
}

// Two counts are in use: bound is the number of names with a callback, over which the loop runs,
// and scripted is the number of effects in the timeline. The percent text and the plain bar
// measure against bound, the "max" trigger and the progress value against scripted.
void Base::loadingPhase() {
    const int bound = static_cast<int>(mScriptEngine.callbacks.size());
    const int scripted = static_cast<int>(mScriptEngine.effects.size());
    if (mLoadingEffect != nullptr) {
        // The loading effect is set up ahead of the others because it is drawn after each of their
        // setups.
        mLoadingEffect->setupInternal(mDevice, &mArchiveManager);
        mLoadingEffect->executeTrigger(0.0f, "max", FrameClock::decimalText(scripted));
    }
    int step = 0;
    // A signal is seen between two setups: a setup that takes long delays it.
    for (const auto& binding : mScriptEngine.callbacks) {
        // Asked before each setup, so a viewer can leave between two effects; a setup already
        // under way is not interrupted. The exception travels through run, which closes the music.
        if (pollInput())
            throw Exception("User aborted!");
        Effect* effect = dynamic_cast<Effect*>(binding.second);
        TN_ASSERT(effect != nullptr);
        effect->setupInternal(mDevice, &mArchiveManager);
        mDevice->beginFrame();
        if (mLoadingEffect != nullptr) {
            const float t = static_cast<float>(SDL_GetTicks()) / 1000.0f;
            // Both triggers are sent before update so that the picture drawn there can use this
            // step's values. Steps count from 0: with four callbacks they run from 0 to 3, each
            // shown after its effect has been set up.
            mLoadingEffect->executeTrigger(t, "percent", FrameClock::loadingPercentText(step, bound));
            mLoadingEffect->executeTrigger(t, "index", FrameClock::decimalText(step));
            mLoadingEffect->update(t, 0.0f, FrameClock::loadingProgress(step, scripted));
        } else {
            mDevice->displayLoadingBar(FrameClock::loadingBarFraction(step, bound));
        }
        mDevice->endFrame();
        ++step;
    }
}

void Base::pollDevice() {
    mEvents.clear();
    if (mSignals.caught()) {
        // The edits go to disk now, whatever the quit entry leads to: a shutdown's
        // SIGKILL may follow while the editing HUD keeps the program running.
        keepUnsavedEdits();
        mEvents.append(Events::quitEntry());
    }
    mDevice->updateEvents(mEvents);
}

bool Base::pollInput() {
    pollDevice();
    for (int i = 0; i < mEvents.count; ++i) {
        const Events::Entry& entry = mEvents.entries[i];
        if (entry.type == Events::QUIT ||
            (entry.type == Events::KEY_DOWN && entry.sym == GlobalKeys::KEY_ESCAPE))
            return true;
    }
    return false;
}

void Base::startMusic() {
    if (mStream != nullptr)
        FSOUND_Stream_Play(FSOUND_FREE, mStream);
    // Sound is silenced while the position is being set, so the repeated seeks are not heard; the
    // viewer's own mute setting is restored at the end.
    if (mSoundInitialised)
        FSOUND_SetMute(FSOUND_ALL, true);
    // The stream settles on its position only after a few tries.
    setMusicTime(mStartTime);
    SDL_Delay(50);
    setMusicTime(mStartTime);
    SDL_Delay(50);
    // Each call also re-bases the tick clock, so the 100 ms spent in the two delays do not count
    // as demo time and the first frame begins close to mStartTime.
    setMusicTime(mStartTime);
    if (mSoundInitialised)
        FSOUND_SetMute(FSOUND_ALL, mMute);
}

void Base::frame(FrameState& state) {
    // Polled once a frame: a signal during a slow frame is taken at its end.
    pollDevice();
    const int inputCount = mEvents.count;
    for (int i = 0; i < inputCount; ++i) {
        const Events::Entry entry = mEvents.entries[i];
        switch (GlobalKeys::route(entry, mHud->mVisible, mHud->mEditString != nullptr)) {
        case GlobalKeys::QUIT:
            state.running = false;
            break;
        case GlobalKeys::GLOBAL_KEY:
            applyGlobalKey(entry, state);
            break;
        case GlobalKeys::IGNORED:
            break;
        }
    }

    if (mPaused) {
        state.demoTime = mHeldTime;
    } else if (mVideoFile != nullptr) {
        const AM::VideoFile::Format format = mVideoFile->getFormat();
        state.demoTime =
            FrameClock::dumpTime(state.demoTime, format.frameRate, format.frameRateBase, mFrameSkip);
    } else {
        state.demoTime = getMusicTime();
    }

    const float dt = static_cast<float>(SDL_GetTicks() - state.previousTick) / 1000.0f;
    state.previousTick = SDL_GetTicks();
    mAverageFrameTime = FrameClock::smoothFrameTime(mAverageFrameTime, dt);

    feedHuds(state);

    mDevice->beginFrame();
    if (!mScriptEngine.update(state.demoTime))
        state.running = false;
    mDevice->displayHUD(*mHud);
    if (mMiniHud->mVisible)
        mDevice->displayMiniHUD(*mMiniHud);
    // Screenshots and dumped frames are the frame just drawn, read before it is swapped away.
    if (state.screenshotDue || (mVideoFile != nullptr && state.dumpCounter == 0))
        mDevice->requestCapture();
    mDevice->endFrame();

    if (state.screenshotDue) {
        state.screenshotDue = false;
        takeScreenshot(state.framePicture);
    }
    dumpFrame(state);

    if (mDevice->isFullscreen() != mFullscreen)
        mDevice->setFullscreen(mFullscreen);
}

// Input is handed on in every frame in which a HUD is visible, but a time entry is added only when
// one is due, judged by the ticks since the last one and the HUD's time per pixel. It is appended
// after the input, so the HUDs meet the keys first.
void Base::feedHuds(FrameState& state) {
    if (!mHud->mVisible && !mMiniHud->mVisible)
        return;
    if (FrameClock::timeUpdateDue(SDL_GetTicks(), mLastHudTick, mHud->getTimePerPixel())) {
        mLastHudTick = static_cast<int>(SDL_GetTicks());
        // The rate is the inverse of the smoothed frame time: 0.02 s gives 50. An average of 0 is
        // entered as 0 instead of being divided by.
        state.ring.add(mAverageFrameTime > 0.0f ? 1.0f / mAverageFrameTime : 0.0f);
        mEvents.append(Events::timeEntry(state.demoTime, mStartTime,
                                         FrameClock::shownRate(state.ring, state.demoTime, mHeldTime)));
    }
    if (mHud->mVisible)
        mHud->processEvents(mEvents);
    if (mMiniHud->mVisible)
        mMiniHud->processEvents(mEvents);
}

namespace {

// Gives a picture still 0 wide the window's size; true when it did.
bool sizeFramePicture(AM::Image& picture, const DeviceSDL& device) {
    // A width of 0 marks a picture that has not been sized yet; later calls keep its first size
    // and contents.
    if (picture->getWidth() != 0)
        return false;
    picture->resize(device.getWidth(), device.getHeight());
    // A device that reads nothing back must not hand out stale memory.
    std::memset(picture->getWriteData(), 0,
                AM::ImageObject::byteSize(picture->getWidth(), picture->getHeight()));
    return true;
}

} // namespace

void Base::dumpFrame(FrameState& state) {
    if (mVideoFile == nullptr)
        return;
    if (state.dumpCounter == 0) {
        if (sizeFramePicture(state.framePicture, *mDevice))
            mVideoFile->attach(state.framePicture);
        // Reads the capture that frame requested before endFrame, under the same test of
        // dumpCounter.
        mDevice->getScreenShot(state.framePicture);
        mVideoFile->writeFrame();
    }
    // With a skip of 3 the counter runs 0, 1, 2, 0, so the first frame is written and then every
    // third. readVideoDump keeps the divisor at 1 or more.
    state.dumpCounter = (state.dumpCounter + 1) % mFrameSkip;
}

// Copies out what a key press may need to know. The current time, the time per pixel and the dump
// flag are input only: setKeyState does not take them back. Both HUDs must exist, which holds once
// load has finished.
GlobalKeys::State Base::keyState() const {
    GlobalKeys::State state;
    state.currentTime = getMusicTime();
    state.timePerPixel = mHud->getTimePerPixel();
    state.videoDump = mVideoFile != nullptr;
    state.startTime = mStartTime;
    state.mute = mMute;
    state.fullscreen = mFullscreen;
    state.hudVisible = mHud->mVisible;
    state.miniHudVisible = mMiniHud->mVisible;
    return state;
}

void Base::setKeyState(const GlobalKeys::State& state) {
    mStartTime = state.startTime;
    mMute = state.mute;
    mFullscreen = state.fullscreen;
    mHud->mVisible = state.hudVisible;
    mMiniHud->mVisible = state.miniHudVisible;
}

void Base::applyGlobalKey(const Events::Entry& key, FrameState& frameState) {
    GlobalKeys::State state = keyState();
    const GlobalKeys::Command command = GlobalKeys::apply(key, state);
    // The state goes back before the command is carried out, because APPLY_MUTE reads the new
    // mMute from the member.
    setKeyState(state);
    switch (command.kind) {
    case GlobalKeys::Command::SEEK:
        setMusicTime(command.time);
        break;
    case GlobalKeys::Command::PAUSE_OR_RESUME:
        pauseOrResume();
        break;
    case GlobalKeys::Command::APPLY_MUTE:
        if (mSoundInitialised)
            FSOUND_SetMute(FSOUND_ALL, mMute);
        break;
    case GlobalKeys::Command::SAVE_SCRIPT:
        saveScript();
        break;
    case GlobalKeys::Command::SCREENSHOT:
        // Only noted here, since keys are handled before anything of this frame has been drawn.
        frameState.screenshotDue = true;
        break;
    case GlobalKeys::Command::NONE:
        break;
    }
}

void Base::pauseOrResume() {
    if (!mPaused) {
        // Read before mPaused is set, because getMusicTime returns the old held time from then on.
        mHeldTime = getMusicTime();
        if (mStream != nullptr)
            FSOUND_Stream_Stop(mStream);
        mPaused = true;
        return;
    }
    if (mStream != nullptr)
        FSOUND_Stream_Play(FSOUND_FREE, mStream);
    // Must be cleared before the seek: while paused, setMusicTime would store the time without
    // moving the stream or re-basing the clock.
    mPaused = false;
    setMusicTime(mHeldTime);
}

void Base::saveScript() {
    if (mScriptFile.empty()) {
        std::fprintf(stderr, "[Tolvenhark] No scriptfile to save the script to\n");
        return;
    }
    if (mScriptPartial) {
        std::fprintf(stderr,
                     "[Tolvenhark] Not saving '%s': it loaded only in part, and saving would lose the rest\n",
                     mScriptFile.c_str());
        return;
    }
    std::string text;
    if (!timelineText(mScriptEngine, text)) {
        std::fprintf(stderr, "[Tolvenhark] Could not save the scriptfile '%s': %s\n", mScriptFile.c_str(),
                     text.c_str());
        return;
    }
    if (scriptIsReadOnly()) {
        std::fprintf(stderr, "[Tolvenhark] Not saving '%s': the file is read-only\n",
                     mArchiveManager.locate(mScriptFile).c_str());
        return;
    }
    if (!backUpWhatASaveDrops())
        return;
    if (!mArchiveManager.writeFile(AM::makeFile(mScriptFile, text.data(), text.size()), -1)) {
        std::fprintf(stderr, "[Tolvenhark] Could not write the scriptfile '%s': %s\n",
                     mArchiveManager.locate(mScriptFile).c_str(), mArchiveManager.getError().c_str());
        return;
    }
    mScriptText = text;
    mScriptSaved = true;
}

bool Base::backUpWhatASaveDrops() {
    if (mArchiveManager.getArchiveCount() == 0)
        return true;
    // The file the save replaces, which need not be the one the script was read from.
    const AM::ArchiveManager::File previous = mArchiveManager.readFile(mScriptFile, 0);
    if (previous.isNull() && mArchiveManager.getError().empty())
        return true;
    if (previous.isNull()) {
        std::fprintf(stderr, "[Tolvenhark] Not saving '%s': the file it would replace cannot be read: %s\n",
                     mScriptFile.c_str(), mArchiveManager.getError().c_str());
        return false;
    }
    const std::string dropped =
        Script::LoadXML::findUnread(reinterpret_cast<const char*>(previous->data), previous->length);
    if (dropped.empty())
        return true;
    const std::string where = mArchiveManager.locate(mScriptFile);
    // An earlier run's copy holds edits that are gone from the script: never over it.
    const std::string backup = mArchiveManager.writeCopy(
        AM::makeFile(mScriptFile, previous->data, static_cast<size_t>(previous->length)), kBackupSuffix,
        scriptMode(0), 0);
    if (backup.empty()) {
        std::fprintf(
            stderr,
            "[Tolvenhark] Not saving '%s': the timeline does not hold %s of it, and the copy '%s' could "
            "not be written: %s\n",
            where.c_str(), dropped.c_str(), mArchiveManager.locate(mScriptFile + kBackupSuffix).c_str(),
            mArchiveManager.getError().c_str());
        return false;
    }
    std::fprintf(
        stderr,
        "[Tolvenhark] Saving '%s' drops %s, which the timeline does not hold: the previous file is kept "
        "as '%s'\n",
        where.c_str(), dropped.c_str(), mArchiveManager.locate(backup).c_str());
    return true;
}

int Base::scriptMode(int archive) const {
    if (mArchiveManager.getArchiveCount() == 0)
        return -1;
    const AM::Permissions script = mArchiveManager.permissions(mScriptFile, archive);
    return script.known ? static_cast<int>(script.mode) : -1;
}

bool Base::scriptIsReadOnly() const {
    if (mArchiveManager.getArchiveCount() == 0)
        return false;
    // By the bits, not by access(): root may write anything, but a script its owner
    // made read-only is not to be saved over by root either.
    const AM::Permissions script = mArchiveManager.permissions(mScriptFile, 0);
    return script.known && !script.writable;
}

void Base::keepUnsavedEdits() {
    if (mScriptFile.empty())
        return;
    std::string text;
    if (!timelineText(mScriptEngine, text)) {
        // A timeline that could not be written as loaded tells nothing of edits.
        if (mScriptSaved)
            std::fprintf(stderr, "[Tolvenhark] The timeline's unsaved edits cannot be written: %s\n",
                         text.c_str());
        return;
    }
    if (mScriptSaved && text == mScriptText)
        return;
    if (mRecoveryArchives != nullptr && text == mRecoveryText)
        return;
    if (!replaceRecoveryFile(text))
        writeRecoveryFile(text);
}

void Base::writeRecoveryFile(const std::string& text) {
    // Beside the script, never over it: the edits may be a mistake, the script is
    // not. Nor over another copy: an earlier run's edits may be in it.
    const AM::ArchiveManager::File recovery = AM::makeFile(mScriptFile, text.data(), text.size());
    const int mode = scriptMode(-1);
    std::string name = mArchiveManager.writeCopy(recovery, kRecoverySuffix, mode, -1);
    if (!name.empty()) {
        mRecoveryArchives = &mArchiveManager;
        std::fprintf(stderr, "[Tolvenhark] The timeline has edits that were not saved: they are in '%s'\n",
                     mArchiveManager.locate(name).c_str());
    } else {
        const std::string refused =
            mArchiveManager.locate(mScriptFile + kRecoverySuffix) + ": " + mArchiveManager.getError();
        if (mScreenshotArchiveManager.getArchiveCount() > 0)
            name = mScreenshotArchiveManager.writeCopy(recovery, kRecoverySuffix, mode, -1);
        if (name.empty()) {
            std::fprintf(stderr, "[Tolvenhark] The timeline's unsaved edits are lost: %s\n", refused.c_str());
            return;
        }
        mRecoveryArchives = &mScreenshotArchiveManager;
        std::fprintf(
            stderr,
            "[Tolvenhark] The timeline has edits that were not saved: they are in '%s' (not beside the "
            "script: %s)\n",
            mScreenshotArchiveManager.locate(name).c_str(), refused.c_str());
    }
    mRecoveryName = name;
    mRecoveryText = text;
}

bool Base::replaceRecoveryFile(const std::string& text) {
    // One run, one recovery file: what it writes later replaces what it wrote before.
    if (mRecoveryArchives == nullptr)
        return false;
    const std::string where = mRecoveryArchives->locate(mRecoveryName);
    if (!mRecoveryArchives->writeFile(AM::makeFile(mRecoveryName, text.data(), text.size()), -1)) {
        std::fprintf(stderr, "[Tolvenhark] Could not write the timeline's newer edits over '%s': %s\n",
                     where.c_str(), mRecoveryArchives->getError().c_str());
        return false;
    }
    mRecoveryText = text;
    std::fprintf(stderr, "[Tolvenhark] The timeline has edits that were not saved: they are in '%s'\n",
                 where.c_str());
    return true;
}

// Runs after endFrame and reads back the capture requested there. The file name is fixed, so each
// screenshot is written under the same name, and a failed write is reported without stopping the
// demo.
void Base::takeScreenshot(AM::Image& framePicture) {
    sizeFramePicture(framePicture, *mDevice);
    mDevice->getScreenShot(framePicture);
    if (!mScreenshotArchiveManager.writeImage(kScreenshotFile, framePicture))
        std::fprintf(stderr, "[Tolvenhark] Could not write the screenshot '%s': %s\n",
                     mScreenshotArchiveManager.locate(kScreenshotFile).c_str(),
                     mScreenshotArchiveManager.getError().c_str());
}

} // namespace Tolvenhark
