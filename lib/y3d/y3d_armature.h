#ifndef Y3D_ARMATURE_H
#define Y3D_ARMATURE_H

#include "y3d_armaturebone.h"
#include "y3d_scenenode.h"

namespace y3d {

// A skeleton node: a tree of bones below one root bone. Loaded and written
// back; the renderer does not draw it.
class Armature : public SceneNode {
public:
    using Bone = ArmatureBone;

    Armature();
    explicit Armature(const std::string& name);
    int getType() const override;
    ~Armature() override;
    // Clears the node part only; the bone tree stays.
    void clear() override;
    // The root bone, then the node's common items.
    void writeChunk(ChunkLib::WriteBuffer& buffer) const override;
    void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) override;

    Bone mRootBone;

protected:
    // The root bone's tree, noting a cut bone tree in cuts.
    void loadTreeItem(int id, ChunkLib::ReadBuffer& buffer, TreeCuts* cuts) override;
};

} // namespace y3d

#endif
