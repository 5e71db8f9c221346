#ifndef FLASH_H
#define FLASH_H

#include "tn_effect3d.h"

#include <string>

// "flash": a full-screen square in the colour of the "r", "g" and "b" triggers,
// opaque at the effect's start and gone at its end.
class Flash : public Tolvenhark::Effect3D {
public:
    Flash();
    // Draws once, hidden: see HiddenDraw.
    void setup(AM::ArchiveManager& archives) override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    float red;
    float green;
    float blue;
};

#endif
