/*
 * Checks a scene-file mesh and copies its boxes and material names into arrays indexed by submesh.
 * The check runs before the arrays are sized, so a mesh that is refused leaves them untouched.
 * Index and position data are not copied: each submesh keeps a pointer to its source, which is
 * good only while the scene file is loaded.
 */
#include "pk_mesh.h"

#include "pk_debug.h"
#include "pk_exception.h"

#include "y3d_mesh.h"
#include "y3d_submesh.h"

namespace Pelkar {
namespace {

// A missing list counts as empty, so checkSource refuses both in the same way.
size_t countOf(const y3d::Submesh::IndexList* list) {
    return list ? list->size() : 0;
}

size_t countOf(const y3d::UVWList* list) {
    return list ? list->size() : 0;
}

void checkSource(const y3d::Mesh& mesh) {
    const char* name = mesh.mName.c_str();
    if (mesh.mSubmeshes.empty())
        throw Exception("The mesh '%s' has no submeshes!", name);
    if (!mesh.mHasBoundingBox)
        throw Exception("The mesh '%s' has no bounding box!", name);
    for (size_t i = 0; i < mesh.mSubmeshes.size(); ++i) {
        const y3d::Submesh* submesh = mesh.mSubmeshes[i];
        // The message prints with %d, which needs an int; a size_t passed through the variable
        // arguments would not match it.
        const int index = static_cast<int>(i);
        if (submesh == nullptr || !submesh->mHasBoundingBox)
            throw Exception("Submesh %d of the mesh '%s' has no bounding box!", index, name);
        if (countOf(submesh->mIndices) == 0)
            throw Exception("Submesh %d of the mesh '%s' has no indices!", index, name);
        if (countOf(submesh->mPositions) == 0)
            throw Exception("Submesh %d of the mesh '%s' has no positions!", index, name);
    }
}

} // namespace

Mesh::~Mesh() {
    DEBUG_STRING("~Mesh(%s)", name.c_str());
}

void Mesh::load(const y3d::Mesh* mesh) {
    name = mesh->mName;
    DEBUG_STRING("Mesh::load(%s)", name.c_str());
    checkSource(*mesh);
    const size_t count = mesh->mSubmeshes.size();
    submeshes.resize(count);
    materialNames.resize(count);
    boundingBox = mesh->mBoundingBox;
    for (size_t i = 0; i < count; ++i) {
        const y3d::Submesh* source = mesh->mSubmeshes[i];
        submeshes[i].source = source;
        submeshes[i].boundingBox = source->mBoundingBox;
        materialNames[i] = source->mMaterial;
    }
}

} // namespace Pelkar
