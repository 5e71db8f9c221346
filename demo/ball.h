#ifndef BALL_H
#define BALL_H

#include "dovik64k/point3d.h"
#include "pk_texture.h"
#include "tn_effect3d.h"

#include <string>

struct GLUquadric;

// "ball": a sphere flying toward its target over the panorama "ballbg.jpg",
// which pans from its left edge to its right edge over the effect's duration.
// The sphere's skin is drawn every frame: glowing sprites into the lower left
// 128 x 128 pixels of the frame, copied into a texture; translucent additive
// shells around the sphere repeat it. The sprite pass clears colour and depth
// twice, so the ball erases whatever the frame held before it. Assumes the
// 800 x 600 window. The sprite and skin textures are its own: made in setup,
// made again after a switch that lost the context.
class Ball : public Tolvenhark::Effect3D {
public:
    static const int TEXTURESIZE = 128;
    static const int kSpriteSize = 32;
    // The most sprites and shells a "count" and a "layers" trigger give.
    static constexpr int kMostSprites = 10000;
    static constexpr int kMostLayers = 1000;

    Ball();
    ~Ball() override;

    void setup(AM::ArchiveManager& archives) override;
    // Back to the start: the sphere at (10, 0, 0), right of the picture, aiming at the centre.
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // One frame's flight toward the target (none unless deltaTime > 0).
    void approach(float deltaTime);
    // The sprite pass: the skin texture's picture at the time.
    void drawParticles(float time);

    // Texel (row, column) of the 32 x 32 sprite: 255 in the middle, falling to
    // 0 at distance 1 (in units of half the sprite), with a few faint corner texels.
    static unsigned char spriteTexel(int row, int column);
    // The share of the remaining way the sphere covers in one frame, never more
    // than all of it (a long frame or a large speed would overshoot) and never
    // less than none: a negative speed would fling the sphere off to infinity,
    // where no target can be picked any more. A speed that is no number moves nothing.
    static float approachFactor(float deltaTime, float speed);
    // A random target (from rand()) more than 2 away from the position; found
    // in a draw or two from any position (the targets' box is far larger than
    // the distance), and at once from one that is no number.
    static dovik64k::Point3D pickTarget(const dovik64k::Point3D& position);

    Pelkar::Texture background;
    GLUquadric* quadric;
    unsigned int particle;
    unsigned int skin;
    float size;
    float speed;
    float alphastep;
    float step;
    int count;
    int layers;
    dovik64k::Point3D position;
    dovik64k::Point3D target;

private:
    // The sprite texture and the (empty) skin texture, in the current context.
    void makeTextures();
};

#endif
