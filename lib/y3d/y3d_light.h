#ifndef Y3D_LIGHT_H
#define Y3D_LIGHT_H

#include "y3d_scenenode.h"
#include "y3d_trackcolor4f.h"
#include "y3d_trackfloat.h"

namespace y3d {

// A light with animated colour, distance and energy.
class Light : public SceneNode {
public:
    Light();
    explicit Light(const std::string& name);
    int getType() const override;
    ~Light() override;
    // The node's defaults: flag off, distance and energy 0, white, no keys.
    void clear() override;
    void writeChunk(ChunkLib::WriteBuffer& buffer) const override;
    void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) override;

    // Kept and written back; nothing reads it.
    bool mFlag;
    TrackFloat mDistance;
    TrackFloat mEnergy;
    TrackColor4f mColor;
};

} // namespace y3d

#endif
