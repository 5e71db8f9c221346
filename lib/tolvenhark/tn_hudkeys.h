#ifndef TN_HUDKEYS_H
#define TN_HUDKEYS_H

namespace Tolvenhark {

// The key symbols the editing HUD acts on, with the values SDL 1.2 reports, so
// that key handling needs no SDL header and is driven by plain numbers in tests.
struct HUDKeys {
    static const int kBackspace = 8;
    static const int kReturn = 13;
    static const int kDelete = 127;
    static const int kKeypadMinus = 269;
    static const int kKeypadPlus = 270;
    static const int kUp = 273;
    static const int kDown = 274;
    static const int kRight = 275;
    static const int kLeft = 276;
    static const int kInsert = 277;
    static const int kF2 = 283;
    static const int kF3 = 284;
    static const int kF4 = 285;
    static const int kN = 110;
    static const int kO = 111;
    static const int kT = 116;
    static const int kV = 118;

    // Entry types of an event list.
    static const int kKeyDownEvent = 8;
    static const int kTimeEvent = 11;

    // Symbols that type their own character into a name or value: what SDL reports
    // for printable keys (letters always in lower case).
    static bool isTypable(int sym) { return (sym >= 32 && sym <= 90) || (sym >= 97 && sym <= 122); }
};

} // namespace Tolvenhark

#endif
