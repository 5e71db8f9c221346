#ifndef Y3D_SCENE_H
#define Y3D_SCENE_H

#include "y3d_scenenode.h"

namespace y3d {

// The root of one scene's node tree; its own transform is never written.
class Scene : public SceneNode {
public:
    Scene();
    explicit Scene(const std::string& name);
    int getType() const override;
    ~Scene() override;
    void clear() override;
    void writeChunk(ChunkLib::WriteBuffer& buffer) const override;
    void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) override;
};

} // namespace y3d

#endif
