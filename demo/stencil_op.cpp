/*
 * The "mode" trigger only stores a comparison; update applies it against 0, so a pixel marked
 * twice counts as inside too, and GL_KEEP preserves the marks while later effects draw.
 */
#include "stencil_op.h"

StencilOp::StencilOp() : function(GL_NOTEQUAL) {}

void StencilOp::executeTrigger(float, const std::string& name, const std::string& value) {
    if (name != "mode")
        return;
    if (value == "include")
        function = GL_NOTEQUAL;
    else if (value == "exclude")
        function = GL_EQUAL;
    else if (value == "normal")
        function = GL_ALWAYS;
}

void StencilOp::update(float, float, float) {
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(function, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
