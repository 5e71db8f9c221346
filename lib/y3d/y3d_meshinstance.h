#ifndef Y3D_MESHINSTANCE_H
#define Y3D_MESHINSTANCE_H

#include "y3d_scenenode.h"

#include <map>
#include <string>

namespace y3d {

// The one empty name that material lookups hand out for a submesh without one.
extern const std::string emptyString;

// Places a mesh of the same file, by name, with a material name per submesh.
class MeshInstance : public SceneNode {
public:
    MeshInstance();
    MeshInstance(const std::string& name, const std::string& meshName);
    int getType() const override;
    ~MeshInstance() override;
    void clear() override;
    void writeChunk(ChunkLib::WriteBuffer& buffer) const override;
    void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) override;

    // The material name stored for that submesh index, or emptyString.
    const std::string& getMaterialReference(int submesh) const;
    void setMaterialReference(int submesh, const std::string& material);

    std::string mMeshName;
    // By signed submesh index, in ascending order.
    std::map<int, std::string> mMaterialNames;
};

} // namespace y3d

#endif
