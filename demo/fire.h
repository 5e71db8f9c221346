#ifndef FIRE_H
#define FIRE_H

#include "clipbatch.h"
#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

// "fire": 2000 spinning warm quads thrown outward from the centre of the screen,
// each visible in the first half of its life. The "intensity" spline (in
// hundredths) sets their opacity, the "size" spline (in tenths) how far they fly.
class Fire : public Tolvenhark::Effect3D {
public:
    static const int kParticles = 2000;

    struct particle {
        float angle; // radians
        float life;  // 0 to 2
        float speed;
        float spare;
        float red, green, blue;
        float rotationX, rotationY, rotationZ; // degrees
        float size;
    };

    Fire();
    void setup(AM::ArchiveManager& archives) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // Nine rand() calls per particle, in the order the pictures depend on.
    void placeParticles();
    // Lives and spins move by deltaTime, backward too; lives wrap into [0, 2].
    void advance(float deltaTime);
    // The opacity of a particle: from 2 x intensity at birth to 0 at life 1,
    // below 0 (clear) for the second half of its life.
    float alphaOf(const particle& p) const { return (1.0f - p.life) * intensity * 2.0f; }
    // The matrix a particle's quad is drawn on, over identity ones: thrown
    // out along its angle by its life, turned about x, y, then z.
    StackMatrix placement(const particle& p) const;

    Pelkar::Texture texture; // never loaded: the quads are plain
    float intensity;
    float size;
    particle particles[kParticles];
    ClipBatch quads; // the visible particles of the frame

private:
    // The GL state the quads are drawn in, and what a frame leaves after them.
    void beginDrawing();
    void endDrawing();
};

#endif
