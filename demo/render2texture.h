#ifndef RENDER2TEXTURE_H
#define RENDER2TEXTURE_H

#include "tn_effect3d.h"

// The 1024 x 1024 RGB texture whose lower left 800 x 600 texels hold the frame
// that "render2texture" copied last; "crash" draws it. Made by Render2Texture.
extern unsigned int render_texture;

// Binds render_texture to GL_TEXTURE_2D, making it first (black) when it was
// not made in the context of the given generation: after a switch that lost
// the context, the first of its users to draw makes it again.
void bindRenderTexture(unsigned generation);

// "render2texture": copies the frame drawn so far into render_texture and draws
// nothing. Assumes the 800 x 600 window.
class Render2Texture : public Tolvenhark::Effect3D {
public:
    ~Render2Texture() override;
    void setup(AM::ArchiveManager& archives) override;
    void update(float time, float deltaTime, float progress) override;
};

#endif
