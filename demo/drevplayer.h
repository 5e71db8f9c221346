#ifndef DREVPLAYER_H
#define DREVPLAYER_H

#include "pk_drev.h"
#include "tn_effect3d.h"

#include <string>

// "drev" and "podium": one animated 3D scene played through a scene engine of its
// own. The effect's local time is the scene's track time; the "y" spline lifts
// the active camera by value / 10, and the far plane is forced onto it.
// The engine is built with the effect, so the effect must be made while the
// OpenGL window exists, and destroyed while it still does.
class DrevPlayer : public Tolvenhark::Effect3D {
public:
    DrevPlayer(const std::string& description, float farPlane);
    ~DrevPlayer() override;

    void setup(AM::ArchiveManager& archives) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;
    virtual void trigger(float, const std::string&, const std::string&) {}

    Pelkar::Drev::Engine& getEngine() { return mEngine; }

private:
    float mYOffset;
    Pelkar::Drev::Engine mEngine;
    std::string mDescription;
    float mFarPlane;
};

#endif
