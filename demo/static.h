#ifndef STATIC_H
#define STATIC_H

#include "tn_effect3d.h"
#include "tn_glinclude.h"

#include <string>
#include <vector>

// "static": television noise darkening the whole picture, a new view of one
// noise texture every frame. "falloff" starts a fade that "falloffspeed" sets
// the rate of (per second); "size" scales the noise square.
// The noise texture is a GL object of the effect's own, deleted with it, and
// made again from the same noise after a switch that lost the context.
class Static : public Tolvenhark::Effect3D {
public:
    static const int kNoiseSide = 512;
    static const int kViews = 16;

    Static();
    ~Static() override;
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    void setup(AM::ArchiveManager& archives) override;
    // The falloff time of a fresh effect, so that a restart or a seek back
    // fades as the effect does from its start, never from a later "falloff".
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    // The noise bytes, one rand() each, row by row.
    static std::vector<unsigned char> makeNoise();
    // The noise's opacity at t; below 0 once the fade is over.
    float opacityAt(float t) const { return 1.0f - (t - falloffTime) * falloffSpeed; }
    // The (s, t) pairs of the four strip vertices of view `row`, 0 to 15: a
    // quarter of the texture, turned or mirrored.
    static const float tex[kViews][8];

    GLuint noiseTexture;
    int frameIndex; // 0, 4, 8 ... 60
    float falloffSpeed;
    float falloffTime;
    float size;

private:
    // Uploads `noiseBytes` into the noise texture, made when there is none.
    void makeTexture();

    // The noise of setup, kept so that a texture made again shows the same
    // noise and takes no random numbers from the effects drawn after it.
    std::vector<unsigned char> noiseBytes;
};

#endif
