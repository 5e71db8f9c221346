#ifndef HIDDENDRAW_H
#define HIDDENDRAW_H

// A software GL compiles the shader variants an effect needs the first time it
// draws with them, which stalls that frame. An effect's setup draws one frame of
// itself inside a HiddenDraw, in the loading phase: everything the draw
// changes is put back, and the back buffer is cleared before the loading screen
// draws over it, so nothing of it shows.
class HiddenDraw {
public:
    HiddenDraw();
    ~HiddenDraw();
    HiddenDraw(const HiddenDraw&) = delete;
    HiddenDraw& operator=(const HiddenDraw&) = delete;
};

#endif
