#ifndef SUN_H
#define SUN_H

#include "clipbatch.h"
#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>
#include <vector>

// "sun": 2000 flickering sprites of "sun.png" rising through a cone, added onto
// the picture. Splines in tenths: "width" (how far the sprites lean with their
// height), "cone" (how much wider the top is), "alpha", "base" (overall width);
// "rotate" turns the whole cone, in degrees.
class Sun : public Tolvenhark::Effect3D {
public:
    static const int kSprites = 2000;

    struct stardate {
        float x0;   // horizontal start
        float y;    // height, -1 to 1
        float z;    // 0
        float size; // also the rising speed
    };

    Sun();
    ~Sun() override;
    void setup(AM::ArchiveManager& archives) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // Three rand() calls per sprite.
    void makeSprites();
    // Rises by deltaTime x size and wraps from above 1 to the bottom.
    static void rise(stardate& sprite, float deltaTime);
    // The sprite's horizontal place in the cone at its height.
    float xOf(const stardate& sprite) const;

    Pelkar::Texture sprite;
    float width;
    float cone;
    float alpha;
    float base;
    float rotate;
    std::vector<stardate*> sprites; // owned
    ClipBatch quads;                // the visible sprites of the frame

private:
    // The GL state and the cone's matrix the sprites are drawn in.
    void beginDrawing();
};

#endif
