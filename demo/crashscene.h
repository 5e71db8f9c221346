#ifndef CRASHSCENE_H
#define CRASHSCENE_H

#include "tn_effect3d.h"

#include <string>

// How the tiles of "crash" turn: 0 about y, 1 about x, 2 and 3 the same the
// other way. Each "crash" trigger advances it first, so successive crashes use
// 1, 2, 3, 0, 1 and so on.
extern int crashType;

// "crash": the picture "render2texture" captured last, shattered into 10 x 10
// tiles at each "crash" trigger, which fly back into place at the trigger
// "speed" (whole movements per second) over a darkened frame. Its setup seeds
// rand() with 38912, which fixes the random numbers of every setup after it and
// of every frame. Leaves GL_LIGHTING and GL_DEPTH_TEST enabled, GL_BLEND and
// GL_TEXTURE_2D disabled and the line width 2.
class CrashScene : public Tolvenhark::Effect3D {
public:
    static const int kTiles = 10;

    CrashScene();
    void setup(AM::ArchiveManager& archives) override;
    // The crash time of a fresh effect: before this run's first "crash" the
    // tiles stand at their full spread, never further out as they would from
    // a crash time after a seek back. The speed and crashType go on.
    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    // How far the tiles are out: 1 at the crash, 0 once they are back after
    // 1 / speed seconds, above 1 before the crash time.
    static float tileOffset(float time, float crashTime, float speed);
    static int nextCrashType(int type) { return (type + 1) % 4; }

    float crashTime;
    float speed;
    int color; // 1 after setup or a "color" trigger "white", else 0; never drawn
};

#endif
