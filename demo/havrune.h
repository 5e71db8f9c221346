#ifndef HAVRUNE_H
#define HAVRUNE_H

#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

// "havrune": the wide strip "havrune.png", added over the frame, slides from the
// right of the screen to the left over the effect's duration. A "jump" makes it
// hop once along half a sine wave, each jump the other way up ("jumpspeed",
// "jumpheight" shape the hop); the splines "alpha", "offset" (height) and "zoom"
// (toward the viewer) are read in tenths.
// Leaves texturing and additive blending on, depth test, lighting and culling off.
class Havrune : public Tolvenhark::Effect3D {
public:
    Havrune();
    void setup(AM::ArchiveManager& archives) override;
    // The hop at the start again, with the height as "jumpheight" gave it
    // before any jump turned it over: a restart or a seek back never goes on
    // from the last jump before it.
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // The strip's lift by the latest jump at effect time t.
    float hop(float t) const;
    // Where the strip's centre lies across the screen at the progress.
    static float centreX(float progress) { return 5.0f - 10.0f * progress; }

    float jumpTime;
    float jumpSpeed;
    float jumpHeight; // turned over by every jump
    float setHeight;  // as the last "jumpheight" (or the constructor) gave it
    Pelkar::Texture picture;
    float alpha;
    float offset;
    float zoom;
};

#endif
