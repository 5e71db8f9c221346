#ifndef TWISTER_H
#define TWISTER_H

#include "dovik64k/dovik64k.h"
#include "tn_effect3d.h"

#include <string>

// "twister": six cones along the six axis directions, twisted ring by ring so
// that the arms bend like tentacles, cel-shaded and drawn five times over the
// screen. Leaves its own projection (near plane 1) for the rest of the frame,
// and GL_CULL_FACE, GL_COLOR_MATERIAL, GL_LIGHTING and GL_TEXTURE_2D enabled.
// The ramp texture `dovik64k::cellshadeTexture` is the twister's: made in
// setup, made again after a switch that lost the context, deleted with it.
class TwisterScene : public Tolvenhark::Effect3D {
public:
    static const int kRings = 20;
    static const int kArms = 6;
    static const int kRingPoints = 10;
    static const int kPoints = kRings * kArms * kRingPoints;
    static const int kPolygons = (kRings - 1) * kArms * kRingPoints;

    TwisterScene();
    ~TwisterScene() override;

    void setup(AM::ArchiveManager& archives) override;
    // "speed" = value / 10.
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // The rest shape: points, quads between neighbouring rings of one arm, and
    // their normals. The mesh must be empty.
    static void buildMesh(dovik64k::Polyhedron& mesh);
    // The turn of ring i at the twist phase s (time x speed); each ring lags
    // 0.15 radian behind the one before.
    static void ringMatrix(float s, int ring, dovik64k::Matrix& matrix);
    // Turns the base points and normals into the mesh, ring by ring, for time t.
    void twist(float time);

    unsigned int texture; // a GL texture name; never made, deleted if set
    dovik64k::Polyhedron mesh;
    dovik64k::Matrix matrix;
    dovik64k::Point3D* basePoints;
    dovik64k::Point3D* baseNormals;
    float speed;
};

#endif
