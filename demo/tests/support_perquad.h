#ifndef SUPPORT_PERQUAD_H
#define SUPPORT_PERQUAD_H

// The effects that batch their quads, drawn the slow way they are written
// down: every quad on a matrix of its own, built with the GL's own matrix
// calls, in a glBegin/glEnd of its own. A frame drawn here and the same frame
// drawn by the effect's update must be the same bytes. Each takes the same
// random numbers as the update, moves the effect's state (lives, heights) the
// same way, and leaves the GL state the update leaves.

class Fire;
class Pixels;
class ParticlesScene;
class Sun;

namespace PerQuad {

void fire(Fire& fire, float deltaTime);
void sun(Sun& sun, float time, float deltaTime);
void particles(ParticlesScene& lattice, float time);
// Reads the corner back and draws its dots, as the update does.
void pixels(const Pixels& pixels);

} // namespace PerQuad

#endif
