#ifndef DOVIK64K_H
#define DOVIK64K_H

// dovik64k: the effects' small geometry kit. A three-float point, a row-major
// 3 x 4 affine matrix, and a polygon mesh with face and vertex normals that draws
// plainly, textured, or cel-shaded through a one-dimensional ramp texture.
// Ownership: a Polyhedron owns every array it points to (its owner allocates
// the points and polygons, calcNormals the rest); a qPolygon owns its indices.
// Neither is copyable. The ramp texture `cellshadeTexture` belongs to whoever
// made it (the twister) and must be deleted while the GL context exists.
// Failure: degenerate input (a zero point to normalise, three collinear points
// of a face) is a programming error and stops at an assertion; nothing here
// reads files. All arithmetic is single precision.
// Depends on: OpenGL 1.x (drawing only) and the runner's assertion.

#include "dovik64k/matrix.h"
#include "dovik64k/point3d.h"
#include "dovik64k/polygon.h"
#include "dovik64k/polyhedron.h"

#endif
