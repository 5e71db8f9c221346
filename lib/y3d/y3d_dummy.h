#ifndef Y3D_DUMMY_H
#define Y3D_DUMMY_H

#include "y3d_scenenode.h"

namespace y3d {

// An empty transform node that groups its children.
class Dummy : public SceneNode {
public:
    Dummy();
    explicit Dummy(const std::string& name);
    int getType() const override;
    ~Dummy() override;
    void clear() override;
    void writeChunk(ChunkLib::WriteBuffer& buffer) const override;
    void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) override;
};

} // namespace y3d

#endif
