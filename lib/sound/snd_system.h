#ifndef SND_SYSTEM_H
#define SND_SYSTEM_H

#include "snd_device.h"
#include "snd_mixer.h"

#include <vector>

namespace Sound {

class Stream;

// What FSOUND_Init opens and FSOUND_Close ends: the device, its mixer and
// every open stream, which it owns.
class System {
public:
    System(int mixRate, int channelCount);
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Throws Sound::Exception when there is no device.
    void openDevice();

    int getMixRate() const { return mMixRate; }
    Device& getDevice() { return mDevice; }
    Mixer& getMixer() { return mMixer; }

    void adopt(Stream* stream) { mStreams.push_back(stream); }
    // Only streams this system opened and has not closed are known; a stale
    // or foreign pointer is never dereferenced.
    bool knows(const Stream* stream) const;
    // Stops and deletes the stream; false when not known.
    bool close(Stream* stream);

private:
    int mMixRate;
    Mixer mMixer;
    Device mDevice;
    std::vector<Stream*> mStreams;
};

} // namespace Sound

#endif
