#ifndef Y3D_CAMERA_H
#define Y3D_CAMERA_H

#include "y3d_scenenode.h"
#include "y3d_trackfloat.h"

namespace y3d {

// A camera; the renderer uses its lens angle as the field of view.
class Camera : public SceneNode {
public:
    Camera();
    explicit Camera(const std::string& name);
    int getType() const override;
    ~Camera() override;
    // The node's defaults, and a lens of a quarter turn without keys.
    void clear() override;
    void writeChunk(ChunkLib::WriteBuffer& buffer) const override;
    void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) override;

    // Radians.
    TrackFloat mLens;
};

} // namespace y3d

#endif
