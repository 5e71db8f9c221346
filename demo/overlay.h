#ifndef OVERLAY_H
#define OVERLAY_H

#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

// "overlay": the picture "overlay.png" stretched over the whole screen, its
// opacity given by the "alpha" spline in hundredths.
class Overlay : public Tolvenhark::Effect3D {
public:
    Overlay();
    void setup(AM::ArchiveManager& archives) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    float alpha;
    Pelkar::Texture picture;
};

#endif
