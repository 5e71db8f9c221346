#ifndef LINES_H
#define LINES_H

#include "tn_effect3d.h"

#include <string>

// "lines": thin dark vertical scratches over the whole height of the picture,
// "count" of them a frame, each at a new random place every frame, so that they
// flicker like a worn film.
class LinesScene : public Tolvenhark::Effect3D {
public:
    // The most scratches a "count" trigger gives.
    static constexpr int kMostScratches = 10000;

    LinesScene();
    // Deletes the display list, unless the context it was made in is gone.
    ~LinesScene() override;
    // Compiles the one scratch into a display list.
    void setup(AM::ArchiveManager&) override;
    // "count": scratches per frame (base 10), at most kMostScratches.
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    // "alpha": value / 10.
    void updateSpline(float time, const std::string& name, float value) override;
    // One rand() per scratch, in order; leaves GL_TEXTURE_2D, GL_DEPTH_TEST and
    // GL_LIGHTING enabled. Compiles the scratch again after a switch that lost
    // the context.
    void update(float time, float deltaTime, float progress) override;

    unsigned int displayList;
    int count;
    float alpha;

private:
    void makeList();
};

#endif
