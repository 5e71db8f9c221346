/*
 * Loads, writes and frees a tree of bones by recursion, one nested chunk per bone. loadChunk reads
 * a chunk its caller has opened, whereas writeChunk opens and closes its own. A child that fails
 * to load is dropped by its parent's guard, and its siblings are still read.
 */
#include "y3d_armaturebone.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"
#include "y3d_exception.h"

#include <cstdio>

namespace y3d {

ArmatureBone::ArmatureBone() : mRestLocation(0.0f, 0.0f, 0.0f), mRestRotation(1.0f, 0.0f, 0.0f, 0.0f) {}

ArmatureBone::ArmatureBone(const std::string& name) : ArmatureBone() {
    mName = name;
}

ArmatureBone::~ArmatureBone() {
    for (ArmatureBone* child : mChildren)
        delete child;
}

ArmatureBone* ArmatureBone::addChild(ArmatureBone* child) {
    // Holds the child while push_back may throw; it is released only once the list has it.
    std::unique_ptr<ArmatureBone> owned(child);
    mChildren.push_back(child);
    return owned.release();
}

ArmatureBone* ArmatureBone::addChild(const std::string& name) {
    return addChild(new ArmatureBone(name));
}

void ArmatureBone::loadChunk(ChunkLib::ReadBuffer& buffer, int depth, TreeCuts* cuts) {
    // The root is at depth 0, and a bone at exactly kMaxTreeDepth is still accepted.
    if (depth > kMaxTreeDepth) {
        if (cuts)
            cuts->bones = true;
        throw Exception("Bones are nested deeper than %d levels", kMaxTreeDepth);
    }
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Bone:
            loadGuarded(buffer, [&] {
                std::unique_ptr<ArmatureBone> child(new ArmatureBone);
                // A throw in here ends at this guard, so the child and its subtree are lost but
                // this bone stays.
                child->loadChunk(buffer, depth + 1, cuts);
                addChild(child.release());
            });
            break;
        case ChunkId::Name:
            loadValue(buffer, &mName);
            break;
        case ChunkId::Rotation:
            std::printf("  got rotation for bone\n");
            mRotation.loadChunk(buffer);
            break;
        default:
            break;
        }
        buffer.closeChunk();
    }
}

void ArmatureBone::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Bone);
    writeStringChunk(buffer, ChunkId::Name, mName);
    mRotation.writeChunk(buffer, ChunkId::Rotation);
    for (const ArmatureBone* child : mChildren)
        child->writeChunk(buffer);
    buffer.closeChunk();
}

} // namespace y3d
