#ifndef YELVARAN_H
#define YELVARAN_H

#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

// "yelvaran": the logo, 1024 x 256 pixels centred on the 800 x 600 window (cut
// at its sides), faded by the spline "alpha" in tenths. It shows the ghost logo
// "yelvaran_ghost.png" until the trigger "change" brings "yelvaran.png"; a seek
// back in time shows the ghost again.
// Leaves texturing and blending on, depth test, lighting and culling off.
class Yelvaran : public Tolvenhark::Effect3D {
public:
    enum { kGhost = 0, kLogo = 1 };

    Yelvaran();
    void setup(AM::ArchiveManager& archives) override;
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    Pelkar::Texture pictures[2];
    float alpha;
    int pictureIndex;
};

#endif
