#ifndef STENCIL_OP_H
#define STENCIL_OP_H

#include "tn_effect3d.h"
#include "tn_glinclude.h"

#include <string>

// "stencilop1" to "stencilop3": switch colour and depth writing back on after
// "stencil" and the shapes it marked, and draw the effects after it only inside
// the marks ("include", the default), only outside them ("exclude"), or
// everywhere ("normal"). The stencil test stays on; the mode is kept when the
// timeline restarts the effect.
class StencilOp : public Tolvenhark::Effect3D {
public:
    StencilOp();
    void setup(AM::ArchiveManager&) override {}
    // "mode": "include", "exclude" or "normal", exactly; any other value keeps
    // the function.
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    GLenum function;
};

#endif
