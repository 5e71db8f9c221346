#ifndef Y3D_SCENENODE_H
#define Y3D_SCENENODE_H

#include "y3d_trackquatf.h"
#include "y3d_trackvector3f.h"
#include "y3d_treecuts.h"

#include <memory>
#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

// A node of a scene tree: a name, owned children and three animated transform
// tracks. The kinds are told apart by getType(), which is also the identifier
// of the node's chunk.
class SceneNode {
public:
    SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    virtual int getType() const = 0;
    virtual ~SceneNode();
    // Deletes the subtree, empties the name, resets the three tracks.
    virtual void clear();
    // Writes the node and its subtree as one chunk.
    virtual void writeChunk(ChunkLib::WriteBuffer& buffer) const = 0;
    // Whether the transform cannot change over time (the class tracks and the
    // children are not looked at).
    virtual bool isStatic() const;
    // One item of the node's chunk that the common reader does not handle; the
    // base ignores it.
    virtual void loadChunkItem(int id, ChunkLib::ReadBuffer& buffer);

    // Reads the items of the node chunk that the caller has opened. depth is the
    // node's nesting below its scene root; past kMaxTreeDepth the node notes the
    // cut in cuts (when given), throws y3d::Exception and its parent drops it.
    void loadChunk(ChunkLib::ReadBuffer& buffer, int depth = 0, TreeCuts* cuts = nullptr);
    // The items every node shares: name, tracks (not on a scene root), children.
    void writeCommonChunk(ChunkLib::WriteBuffer& buffer) const;

    // Appends child, which the node owns from then on (also when appending
    // fails); returns it.
    template <class Node> Node* addChild(Node* child) {
        std::unique_ptr<SceneNode> owned(child);
        mChildren.push_back(child);
        owned.release();
        return child;
    }
    // Base values of the transform, for scenes built in code. setRotation
    // switches to quaternion mode and stores q normalised (y3d::Exception when q
    // has no direction); setEulerRotation switches to Euler mode (radians,
    // rotated about x, then y, then z in the file's Z-up axes).
    void setLocation(const MathBase::Vector3f& location);
    void setScale(const MathBase::Vector3f& scale);
    void setRotation(const MathBase::Quatf& q);
    void setEulerRotation(const MathBase::Vector3f& angles);

    // The first node of that name in this subtree, depth first, this node
    // included; null when there is none.
    SceneNode* findNode(const std::string& name);
    const SceneNode* findNode(const std::string& name) const;

    TrackVector3f mLocation;
    TrackQuatf mRotation;
    // 0 by default, not 1: a written node always carries its scale.
    TrackVector3f mScale;
    std::string mName;
    std::vector<SceneNode*> mChildren;

protected:
    // An item of the node's own kind while a tree is read, with the load's cut
    // notes at hand; the base hands it to loadChunkItem.
    virtual void loadTreeItem(int id, ChunkLib::ReadBuffer& buffer, TreeCuts* cuts);

private:
    void loadChild(int id, ChunkLib::ReadBuffer& buffer, int depth, TreeCuts* cuts);
};

} // namespace y3d

#endif
