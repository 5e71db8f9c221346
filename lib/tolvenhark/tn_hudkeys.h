#ifndef TN_HUDKEYS_H
#define TN_HUDKEYS_H

namespace Tolvenhark {

// The key symbols the editing HUD acts on, with the values SDL 1.2 reports, so
// that key handling needs no SDL header and is driven by plain numbers in tests.
struct HUDKeys {
    static constexpr int kBackspace = 8;
    static constexpr int kReturn = 13;
    static constexpr int kDelete = 127;
    static constexpr int kKeypadMinus = 269;
    static constexpr int kKeypadPlus = 270;
    static constexpr int kUp = 273;
    static constexpr int kDown = 274;
    static constexpr int kRight = 275;
    static constexpr int kLeft = 276;
    static constexpr int kInsert = 277;
    static constexpr int kF2 = 283;
    static constexpr int kF3 = 284;
    static constexpr int kF4 = 285;
    static constexpr int kN = 110;
    static constexpr int kO = 111;
    static constexpr int kT = 116;
    static constexpr int kV = 118;

    // Entry types of an event list.
    static constexpr int kKeyDownEvent = 8;
    static constexpr int kTimeEvent = 11;

    // Symbols that type their own character into a name or value: what SDL reports
    // for printable keys (letters always in lower case).
    static bool isTypable(int sym) { return (sym >= 32 && sym <= 90) || (sym >= 97 && sym <= 122); }
};

} // namespace Tolvenhark

#endif
