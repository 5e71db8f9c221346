// y3d: the scene-file object model. A y3d::Manager loads one "Y3DF" 0.4 chunk
// file into meshes (submeshes with vertex streams and bone groups), materials
// (attributes and textures), images and scenes (node trees of cameras, mesh
// instances, dummies, lights and armatures with their bones), each animated by
// keyframe tracks, and writes them back; the same classes build scenes in code.
// Ownership: the manager owns every object; each object owns its parts (a mesh
// its submeshes, a node its children, a submesh its lists); the add and set
// operations take ownership of what they are given. Tracks are plain values.
// Failure: a wrong header or a missing main chunk throws y3d::Exception; any one
// object that fails to load (a rotation that cannot be normalised, a node or
// bone nested deeper than 512 levels, an allocation) is dropped and loading
// goes on after its chunk; the manager notes the trees cut for depth, for the
// file's reader to name; unknown items are reported on standard output and
// skipped. Y3D_ASSERT stops the program on programming errors.
// ytd::Utils compiles submeshes into GPU buffer bytes and prepares meshes for
// drawing (boxes, merged vertices, vertex-cache order); file data it cannot use
// throws y3d::Exception before anything changes.
// Depends on: ymathbase, chunklib, meshoptimizer (the triangle order).
#ifndef Y3D_H
#define Y3D_H

#include "y3d_assert.h"
#include "y3d_exception.h"
#include "y3d_treecuts.h"
#include "y3d_typedef.h"

#include "y3d_trackblenderfloat.h"
#include "y3d_trackcolor4f.h"
#include "y3d_trackfloat.h"
#include "y3d_trackquatf.h"
#include "y3d_trackvector3f.h"

#include "y3d_bonegroup.h"
#include "y3d_image.h"
#include "y3d_material.h"
#include "y3d_mesh.h"
#include "y3d_submesh.h"
#include "y3d_texture.h"

#include "y3d_armature.h"
#include "y3d_camera.h"
#include "y3d_dummy.h"
#include "y3d_light.h"
#include "y3d_meshinstance.h"
#include "y3d_scene.h"
#include "y3d_scenenode.h"

#include "y3d_manager.h"

#include "ytd_utils.h"

#endif
