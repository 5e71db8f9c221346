#ifndef OVERLAY_H
#define OVERLAY_H

#include "overlayring.h"
#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>
#include <vector>

// "overlay": the picture "overlay.png" stretched over the whole screen, its
// opacity given by the "alpha" spline in hundredths. Drawn as a ring around the
// picture's wholly transparent middle, which blending would leave as it is.
class Overlay : public Tolvenhark::Effect3D {
public:
    Overlay();
    void setup(AM::ArchiveManager& archives) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    float alpha;
    Pelkar::Texture picture;

private:
    std::vector<OverlayRing::Corner> mRing;
};

#endif
