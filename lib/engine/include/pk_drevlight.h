#ifndef PK_DREVLIGHT_H
#define PK_DREVLIGHT_H

#include "pk_light.h"

namespace Pelkar {
namespace Drev {

class Node;

// A scene player's light; a parent node carries it through the world.
class Light : public Pelkar::Light {
public:
    explicit Light(Node* pParent) : parent(pParent) {}

    // Values from the tracks at time, then carried by the parent's world matrix.
    void updateKeyframing(float time);

    Node* parent;
};

} // namespace Drev
} // namespace Pelkar

#endif
