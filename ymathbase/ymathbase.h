// ymathbase: single-precision value types for 3D work (vectors, quaternions, a
// column-major 4x4 matrix as OpenGL stores it, planes, view frustums and
// axis-aligned boxes), all in namespace MathBase.
// Ownership: every type is a plain copyable value with public fields; nothing
// allocates.
// Failure: normalising or inverting something of (near) zero length is a
// programming error and stops the program with MB_ASSERT, naming the check,
// the header and the function, in every build type. Readers of file data test
// lengths themselves and report their own errors.
// Depends on: the C++ standard library only.
#ifndef YMATHBASE_H
#define YMATHBASE_H

#include "mb_assert.h"
#include "mb_vector2f.h"
#include "mb_vector3f.h"
#include "mb_quatf.h"
#include "mb_matrix4x4col.h"
#include "mb_planef.h"
#include "mb_frustum.h"
#include "mb_aabbpointsf.h"

#endif
