/*
 * Holds what scene nodes share: ownership of children, the recursive chunk reader, the common
 * writer and the name search. loadChunk takes the name, tracks and children itself and passes
 * other items through loadTreeItem to loadChunkItem. A child chunk goes to loadChild, which runs
 * loadChunk one level deeper and appends the child only after that call returns.
 */
#include "y3d_scenenode.h"

#include "y3d_armature.h"
#include "y3d_camera.h"
#include "y3d_chunkid.h"
#include "y3d_chunkio.h"
#include "y3d_dummy.h"
#include "y3d_exception.h"
#include "y3d_light.h"
#include "y3d_meshinstance.h"

namespace y3d {

namespace {

// The identifiers here must match the child cases in SceneNode::loadChunk: loadChild uses the
// result without a null test.
SceneNode* createNode(int id) {
    switch (id) {
    case ChunkId::Camera:
        return new Camera;
    case ChunkId::MeshInstance:
        return new MeshInstance;
    case ChunkId::Dummy:
        return new Dummy;
    case ChunkId::Light:
        return new Light;
    case ChunkId::Armature:
        return new Armature;
    default:
        return nullptr;
    }
}

bool isConstant(const TrackVector3f& track) {
    return track.mX.isConstant() && track.mY.isConstant() && track.mZ.isConstant();
}

} // namespace

SceneNode::SceneNode() {}

SceneNode::~SceneNode() {
    SceneNode::clear();
}

void SceneNode::clear() {
    // Each child's destructor clears its own children, so the deletion runs down the whole
    // subtree.
    for (SceneNode* child : mChildren)
        delete child;
    mChildren.clear();
    mName.clear();
    mLocation = TrackVector3f();
    mRotation = TrackQuatf();
    mScale = TrackVector3f();
}

bool SceneNode::isStatic() const {
    return isConstant(mLocation) && isConstant(mScale) && mRotation.isStatic();
}

void SceneNode::loadChunkItem(int, ChunkLib::ReadBuffer&) {}

void SceneNode::loadTreeItem(int id, ChunkLib::ReadBuffer& buffer, TreeCuts*) {
    loadChunkItem(id, buffer);
}

void SceneNode::loadChunk(ChunkLib::ReadBuffer& buffer, int depth, TreeCuts* cuts) {
    if (depth > kMaxTreeDepth) {
        if (cuts)
            cuts->nodes = true;
        throw Exception("Scene nodes are nested deeper than %d levels", kMaxTreeDepth);
    }
    // An identifier of 0 from openChunk ends the list of items.
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Camera:
        case ChunkId::MeshInstance:
        case ChunkId::Dummy:
        case ChunkId::Light:
        case ChunkId::Armature:
            loadChild(id, buffer, depth + 1, cuts);
            break;
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::Location:
            mLocation.loadChunk(buffer);
            break;
        case ChunkId::Rotation:
            mRotation.loadChunk(buffer);
            break;
        case ChunkId::Scale:
            mScale.loadChunk(buffer);
            break;
        default:
            loadTreeItem(id, buffer, cuts);
            break;
        }
        // Closing also skips what the item's reader left unread, so an ignored item does not
        // disturb the next one.
        buffer.closeChunk();
    }
}

void SceneNode::loadChild(int id, ChunkLib::ReadBuffer& buffer, int depth, TreeCuts* cuts) {
    loadGuarded(buffer, [&] {
        // The pointer owns the child while it is being read, so an exception from loadChunk
        // deletes the partial node. addChild then takes over the released pointer.
        std::unique_ptr<SceneNode> child(createNode(id));
        child->loadChunk(buffer, depth, cuts);
        addChild(child.release());
    });
}

void SceneNode::writeCommonChunk(ChunkLib::WriteBuffer& buffer) const {
    writeStringChunk(buffer, ChunkId::Name, mName);
    if (getType() != ChunkId::Scene) {
        mLocation.writeChunk(buffer, ChunkId::Location);
        mRotation.writeChunk(buffer, ChunkId::Rotation);
        mScale.writeChunk(buffer, ChunkId::Scale);
    }
    for (const SceneNode* child : mChildren)
        child->writeChunk(buffer);
}

namespace {

void setBases(TrackVector3f& track, const MathBase::Vector3f& value) {
    // Only the base values change; keys already on the track stay.
    track.mX.mBaseValue = value.x;
    track.mY.mBaseValue = value.y;
    track.mZ.mBaseValue = value.z;
}

} // namespace

void SceneNode::setLocation(const MathBase::Vector3f& location) {
    setBases(mLocation, location);
}

void SceneNode::setScale(const MathBase::Vector3f& scale) {
    setBases(mScale, scale);
}

void SceneNode::setRotation(const MathBase::Quatf& q) {
    // This comes before the mode change because it throws for a quaternion without direction; the
    // mode then stays as it was.
    mRotation.setBaseValue(q);
    mRotation.mEuler = false;
}

void SceneNode::setEulerRotation(const MathBase::Vector3f& angles) {
    mRotation.mEuler = true;
    mRotation.mX.mBaseValue = angles.x;
    mRotation.mY.mBaseValue = angles.y;
    mRotation.mZ.mBaseValue = angles.z;
}

SceneNode* SceneNode::findNode(const std::string& name) {
    // An empty name is compared like any other, so it finds the first unnamed node.
    if (mName == name)
        return this;
    for (SceneNode* child : mChildren)
        if (SceneNode* found = child->findNode(name))
            return found;
    return nullptr;
}

const SceneNode* SceneNode::findNode(const std::string& name) const {
    // The cast is only there to share the search, which modifies nothing.
    return const_cast<SceneNode*>(this)->findNode(name);
}

} // namespace y3d
