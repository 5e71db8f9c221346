#ifndef Y3D_ARMATUREBONE_H
#define Y3D_ARMATUREBONE_H

#include "y3d_trackquatf.h"
#include "y3d_treecuts.h"

#include "mb_quatf.h"
#include "mb_vector3f.h"

#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

// One bone of an armature's tree, with its rotation track; known to its users
// as Armature::Bone. Owns its child bones.
class ArmatureBone {
public:
    ArmatureBone();
    explicit ArmatureBone(const std::string& name);
    ~ArmatureBone();
    ArmatureBone(const ArmatureBone&) = delete;
    ArmatureBone& operator=(const ArmatureBone&) = delete;

    // Reads the items of the bone chunk that the caller has opened. depth is the
    // bone's nesting below its armature's root bone; past kMaxTreeDepth the
    // bone notes the cut in cuts (when given), throws y3d::Exception and its
    // parent drops it.
    void loadChunk(ChunkLib::ReadBuffer& buffer, int depth = 0, TreeCuts* cuts = nullptr);
    // The bone and its subtree as one chunk: name, rotation, child bones.
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    // Takes ownership (also when appending fails); returns the child.
    ArmatureBone* addChild(ArmatureBone* child);
    ArmatureBone* addChild(const std::string& name);

    std::string mName;
    std::vector<ArmatureBone*> mChildren;
    // Rest pose; no chunk sets it and nothing reads it.
    MathBase::Vector3f mRestLocation;
    MathBase::Quatf mRestRotation;
    TrackQuatf mRotation;
};

} // namespace y3d

#endif
