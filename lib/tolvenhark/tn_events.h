#ifndef TN_EVENTS_H
#define TN_EVENTS_H

#include <cstdint>

namespace Tolvenhark {

// The input list of one frame or one loading step. The device appends key and
// quit entries, the runner a time update; the HUDs read them. The list has
// fixed room: one poll adds at most kInputRoom entries (the rest wait in SDL's
// queue), and one entry more is kept for the runner's time update, so no
// writer ever needs more than the list holds.
class Events {
public:
    enum Type { KEY_DOWN = 8, KEY_UP = 9, TIME_UPDATE = 11, QUIT = 12 };
    static constexpr int kInputRoom = 10;
    static constexpr int kRoom = kInputRoom + 1;

    struct Entry {
        int type = 0;
        float time = 0.0f;      // time update: demo time in seconds
        float startTime = 0.0f; // time update: the runner's start position
        float fps = 0.0f;       // time update: frame rate to show, 0 for none
        int sym = 0;            // key: SDL's key symbol (letters in lower case)
        std::uint8_t scancode = 0;
        bool ctrl = false;
        bool alt = false;
        bool shift = false;
    };

    Events() : count(0) {}

    void clear() { count = 0; }
    bool isFull() const { return count >= kRoom; }
    // Whether a poll may still add input: the last slot is the runner's.
    bool hasInputRoom() const { return count < kInputRoom; }
    // False, and nothing written, when the list is full.
    bool append(const Entry& entry);

    static Entry keyEntry(bool down, int sym, std::uint8_t scancode, bool ctrl, bool alt, bool shift);
    static Entry quitEntry();
    static Entry timeEntry(float time, float startTime, float fps);

    int count;
    Entry entries[kRoom];
};

} // namespace Tolvenhark

#endif
