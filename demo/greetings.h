#ifndef GREETINGS_H
#define GREETINGS_H

#include "letters.h"
#include "pk_texture.h"
#include "tn_effect3d.h"

#include <array>
#include <string>

// The names shown by the rows of "greets.png", top row first; the timeline's
// "text" triggers name them.
extern const std::array<std::string, Letters::kGreetCount> greets;

// "greetings" and "greetings2": one row of "greets.png", picked by the trigger
// "text" (a name of the greets table), tinted by "r", "g", "b", sized by "size",
// faded and placed by the splines "alpha", "posx" and "posy" (in tenths). The
// two objects share the picture's texture, on which they leave nearest
// filtering and clamped edges.
// Leaves texturing off, lighting and depth test on, blending on.
class Greetings : public Tolvenhark::Effect3D {
public:
    Greetings();
    void setup(AM::ArchiveManager& archives) override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    // The row of the table that holds name, or -1.
    static int rowOf(const std::string& name);

    Pelkar::Texture picture;
    float alpha;
    float red;
    float green;
    float blue;
    float posx;
    float posy;
    float size;
    float rowOffset; // the top of the shown row, in texture coordinates
};

#endif
