#ifndef CIRCLE_H
#define CIRCLE_H

#include "tn_effect3d.h"

struct GLUquadric;

// "circle": a white disk one unit in front of the eye, filling the picture at
// the effect's start and shrinking to nothing at its end.
class Circle : public Tolvenhark::Effect3D {
public:
    Circle();
    ~Circle() override;
    void setup(AM::ArchiveManager& archives) override;
    void update(float time, float deltaTime, float progress) override;

private:
    GLUquadric* mQuadric;
};

#endif
