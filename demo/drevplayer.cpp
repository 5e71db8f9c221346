/*
 * Plays a keyframed scene: each update moves the tracks to the given time, adjusts the active
 * camera and draws. Loading comes first in setup, as its hidden first frame already needs the
 * scene.
 */
#include "drevplayer.h"

#include "hiddendraw.h"
#include "pk_camera.h"

DrevPlayer::DrevPlayer(const std::string& description, float farPlane)
    : mYOffset(0.0f), mDescription(description), mFarPlane(farPlane) {}

DrevPlayer::~DrevPlayer() {}

void DrevPlayer::setup(AM::ArchiveManager& archives) {
    mEngine.load(archives, mDescription);
    HiddenDraw hidden;
    update(0.0f, 0.0f, 0.0f);
}

void DrevPlayer::updateSpline(float, const std::string& name, float value) {
    if (name == "y")
        mYOffset = value / 10.0f;
}

void DrevPlayer::update(float time, float, float) {
    mEngine.updateKeyframing(time);
    if (Pelkar::Camera* camera = mEngine.getActiveCamera()) {
        // The tracks set the position again next frame, so the lift never adds up.
        camera->far = mFarPlane;
        camera->position.y += mYOffset;
        // Comes after both changes and before the draw, so that the frame is drawn with them.
        camera->update();
    }
    mEngine.draw();
}
