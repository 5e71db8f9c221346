#include "snd_system.h"

#include "snd_stream.h"

#include <algorithm>

namespace Sound {

System::System(int mixRate, int channelCount) : mMixRate(mixRate), mMixer(channelCount) {}

System::~System() {
    {
        DeviceLock lock(mDevice);
        for (Stream* stream : mStreams)
            mMixer.stop(stream);
    }
    // Closed outside the lock: closing waits for the audio thread, which may
    // be waiting for the lock.
    mDevice.close();
    for (Stream* stream : mStreams)
        delete stream;
}

void System::openDevice() {
    mDevice.open(mMixRate, &mMixer);
}

bool System::knows(const Stream* stream) const {
    return stream != nullptr && std::find(mStreams.begin(), mStreams.end(), stream) != mStreams.end();
}

bool System::close(Stream* stream) {
    if (!knows(stream))
        return false;
    {
        DeviceLock lock(mDevice);
        mMixer.stop(stream);
        mStreams.erase(std::find(mStreams.begin(), mStreams.end(), stream));
    }
    delete stream;
    return true;
}

} // namespace Sound
