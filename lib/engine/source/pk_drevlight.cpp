/*
 * Evaluates a light's tracks for one moment. For a light with a parent it then moves the position
 * into world space, so the parent's matrix must be updated first.
 */
#include "pk_drevlight.h"

#include "pk_node.h"

namespace Pelkar {
namespace Drev {

void Light::updateKeyframing(float time) {
    position = locationTrack.getValue(time);
    const y3d::Color4f color = colorTrack.getValue(time);
    mColor[0] = color.r;
    mColor[1] = color.g;
    mColor[2] = color.b;
    mColor[3] = color.a;
    distance = distanceTrack.mValue.getValue(time);
    energy = energyTrack.mValue.getValue(time);
    if (parent)
        position = parent->world.transformPoint(position);
}

} // namespace Drev
} // namespace Pelkar
