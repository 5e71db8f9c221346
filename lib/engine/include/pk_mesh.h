#ifndef PK_MESH_H
#define PK_MESH_H

#include "pk_submesh.h"

#include "mb_aabbpointsf.h"

#include <string>
#include <vector>

namespace y3d {
class Mesh;
}

namespace Pelkar {

// The player's copy of one scene-file mesh: its box, the material name of each
// submesh and the submeshes, uploaded when a node first uses them.
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    // Fills an empty mesh. A mesh without submeshes or box, or a submesh without
    // box, indices or positions, throws Pelkar::Exception naming the mesh.
    void load(const y3d::Mesh* mesh);

    MathBase::AABBpointsf boundingBox;
    std::vector<std::string> materialNames;
    std::vector<Submesh> submeshes;
    std::string name;
};

} // namespace Pelkar

#endif
