#ifndef PARTICLES_H
#define PARTICLES_H

#include "clipbatch.h"
#include "dovik64k/dovik64k.h"
#include "tn_effect3d.h"
#include "tn_glinclude.h"

#include <string>

// "particles": a 12 x 12 x 12 lattice of glowing streaks, far in front of the
// eye, each of its twelve layers twisted by angles of its own so the lattice
// winds. Triggers: "enlarge" and "expand" add a swell (of the streaks, of the
// lattice) that decays at 3 a second; "contract" makes the lattice grow steadily
// from then on; "end" fades the streaks out over one second.
// The texture is a GL object of the effect's own, deleted with it, and made
// again after a switch that lost the context.
class ParticlesScene : public Tolvenhark::Effect3D {
public:
    static const int kSide = 12;
    static const int kLayer = kSide * kSide;
    static const int kPoints = kSide * kLayer;
    // The largest swell of the streaks, either way, that "enlarge" triggers add up to.
    static constexpr float kMostEnlarge = 10.0f;

    ParticlesScene();
    ~ParticlesScene() override;
    ParticlesScene(const ParticlesScene&) = delete;
    ParticlesScene& operator=(const ParticlesScene&) = delete;

    void setup(AM::ArchiveManager& archives) override;
    // No swell, contraction or fade: each of them counts from a trigger of
    // this run of the effect, never from one before a restart or a seek back.
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    // The swells' decay, the contraction and the fade at time t.
    void advance(float t);
    // The streaks' swell once an "enlarge" trigger has added `by` to it.
    static float enlarged(float enlarge, float by);
    // Makes the point arrays when needed and places the lattice's points,
    // i x 144 + j x 12 + k, stepped in single precision.
    void placeLattice();

    float enlarge;
    float enlargeTime;
    float contract;
    float contractTime; // -1: not triggered
    float expand;
    float expandTime;
    float fade;
    float endTime; // -1: not triggered
    GLuint texture;
    dovik64k::Point3D* points;
    dovik64k::Point3D* transformed;
    dovik64k::Matrix matrix;

private:
    void makeTexture();
    // Moves the layer's points by its twist and adds their streaks, one rand()
    // each for its opacity.
    void addLayer(int layer, float t);
    // The GL state and the lattice's place the streaks are drawn in at time
    // t, and what a frame switches back after them.
    void beginDrawing(float t);
    void endDrawing();

    ClipBatch streaks; // the frame's streaks
    float lastAlpha;   // the opacity of the frame's last streak
};

#endif
