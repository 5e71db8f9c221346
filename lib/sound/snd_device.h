#ifndef SND_DEVICE_H
#define SND_DEVICE_H

namespace Sound {

class Mixer;

// SDL 1.2's audio device, 16-bit stereo at the mix rate, pulling from a mixer
// on SDL's audio thread. SDL converts to whatever the hardware takes.
class Device {
public:
    Device() = default;
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Throws Sound::Exception when SDL has no working audio driver or device.
    void open(int mixRate, Mixer* mixer);
    void close();
    bool isOpen() const { return mOpen; }

    void setPaused(bool paused);

    // Keep the callback out while the program changes what it reads.
    void lock();
    void unlock();

private:
    static void callback(void* self, unsigned char* stream, int bytes);

    Mixer* mMixer = nullptr;
    bool mOpen = false;
    bool mStartedSubsystem = false;
};

// Holds a device's lock for a scope.
class DeviceLock {
public:
    explicit DeviceLock(Device& device) : mDevice(device) { mDevice.lock(); }
    ~DeviceLock() { mDevice.unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    Device& mDevice;
};

} // namespace Sound

#endif
