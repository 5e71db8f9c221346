#ifndef BLOOD_H
#define BLOOD_H

#include "tn_effect3d.h"

// "blood": twenty white strips, one below the other, that grow downwards one
// after another as the effect goes on.
class Blood : public Tolvenhark::Effect3D {
public:
    static const int kStrips = 20;

    // Draws once, hidden: see HiddenDraw.
    void setup(AM::ArchiveManager& archives) override;
    void update(float time, float deltaTime, float progress) override;

    // Height of strip i at progress: 0.5 x clamp(progress x 1.2 - i / 25, 0, 1).
    static float stripHeight(int strip, float progress);
};

#endif
