#ifndef RADIALBLUR_H
#define RADIALBLUR_H

#include "tn_effect3d.h"

#include <string>

// "blur": a feedback zoom blur. Each frame lays its copy of the previous frame,
// enlarged about the centre and translucent, over the picture, then copies the
// result for the next frame; the copy carries over gaps in which it is off.
// A "falloff" trigger lets the zoom gain fall from step to 0 within
// 1 / falloffspeed seconds; the zoom stays at least 1 + lowstep. Leaves its
// projection (near plane 1) in place, GL_LIGHTING and GL_DEPTH_TEST enabled,
// GL_BLEND and GL_TEXTURE_2D disabled. Assumes the 800 x 600 window.
class RadialBlur : public Tolvenhark::Effect3D {
public:
    RadialBlur();
    ~RadialBlur() override;
    void setup(AM::ArchiveManager& archives) override;
    // The falloff time of a fresh effect: a restart or a seek back to before
    // the last "falloff" would otherwise zoom beyond 1 + step. The rates and
    // the fed-back picture go on.
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    // 1 + max(step x max(0, 1 - (time - falloffTime) x falloffspeed), lowstep).
    float zoom(float time) const;

    unsigned int texture;
    unsigned char* image; // the black first picture, 1024 x 1024 RGB
    unsigned int list;    // the textured quad that fills the view
    float amount;
    float step;
    float falloffspeed;
    float falloffTime;
    float lowstep;

private:
    // The texture and the display list, in the current context.
    void makeObjects();
    // The feedback quad at zoom z and what it switches back, without the copy.
    void drawZoomed(float z);
    // The first frame's draw and copy in the loading phase, where compiling
    // their shaders does not stall a shown frame; the feedback stays black.
    void drawHidden();
};

#endif
