#ifndef LOADING_H
#define LOADING_H

#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

// The loading screen, not bound to the timeline: the runner sets it up before
// every other effect and draws it once per loading step. On black it reveals the
// line "entering yelvaran underground" character by character as the progress
// grows; the triggers "max" and "index" are kept but change nothing on screen.
// Leaves texturing off, lighting and depth test on, blending on.
class Loading : public Tolvenhark::Effect3D {
public:
    Loading();
    void setup(AM::ArchiveManager& archives) override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    static const std::string& text();
    // How many characters of a line of length characters show at the progress;
    // a progress that is no number counts as 0, and it is held within [0, 1].
    static int shownCharacters(float progress, int length);

    int max;
    int index;
    Pelkar::Texture font;
};

#endif
