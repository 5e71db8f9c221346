#ifndef PK_PELKAR_H
#define PK_PELKAR_H

// engine: the 3D engine. Its texture layer turns archive pictures into OpenGL
// textures shared by (id or file name, requested format); the scene player
// loads, animates and draws scenes on top of it.
// Ownership: a texture object belongs to its counted Texture handles and leaves
// its manager's table with the last one; a manager must be empty when it goes.
// Every texture keeps its picture, so dispatch() and restore() can carry all of
// them across a change of GL context. Destroying a texture deletes its GL
// texture: holders go before the window does.
// Failure: conditions that pictures and scene data can reach throw
// Pelkar::Exception (or the asset manager's AM::Exception, passed through);
// a GL or GLU error at a checked call throws Tolvenhark::Exception; an error
// while building leaves the table and every other texture as they were.
// Programming errors stop at PK_ASSERT.
// Depends on: OpenGL 1.x, GLU, the asset manager, the GL error check.

#include "pk_exception.h"
#include "pk_refcounter.h"
#include "pk_texture.h"
#include "pk_texturebase.h"
#include "pk_texturebase_standard.h"
#include "pk_textureformat.h"
#include "pk_texturemanager.h"

#endif
