#ifndef STENCIL_H
#define STENCIL_H

#include "tn_effect3d.h"

// "stencil": turns drawing into marking. The effects after it in the frame
// reach neither the colour nor the depth buffer; every fragment they make adds
// 1 to its pixel's stencil value, whatever the depth test says, until a
// stencilop switches colour back on. The clear effect clears the stencil.
class Stencil : public Tolvenhark::Effect3D {
public:
    void setup(AM::ArchiveManager&) override {}
    void update(float time, float deltaTime, float progress) override;
};

#endif
