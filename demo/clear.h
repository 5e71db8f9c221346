#ifndef CLEAR_H
#define CLEAR_H

#include "tn_effect3d.h"

#include <string>

// "clear": clears colour, depth and stencil to the colour its "color" trigger
// gives as nine digits, three each for red, green and blue out of 255.
class Clear : public Tolvenhark::Effect3D {
public:
    Clear();
    void setup(AM::ArchiveManager&) override {}
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void update(float time, float deltaTime, float progress) override;

    // One colour piece: characters 3 x index to 3 x index + 2 of value as a
    // base-10 integer over 255; a piece past the end of a short value is 0.
    static float colorPiece(const std::string& value, int index);

    float mR;
    float mG;
    float mB;
};

#endif
