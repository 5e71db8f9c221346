/*
 * Adds a lens track to the common scene node: clear() resets both, and writeChunk puts the lens
 * before the node's common items.
 */
#include "y3d_camera.h"

#include "y3d_chunkid.h"

#include "cl_readbuffer.h"
#include "cl_writebuffer.h"

#include <cstdio>

namespace y3d {

namespace {
// Half of pi, so 90 degrees.
const float kDefaultLens = 1.5707964f;
}

Camera::Camera() {
    clear();
}

Camera::Camera(const std::string& name) : Camera() {
    mName = name;
}

int Camera::getType() const {
    return ChunkId::Camera;
}

Camera::~Camera() {
    clear();
}

void Camera::clear() {
    SceneNode::clear();
    // Replacing the whole track drops its keys; the default must be set afterwards or it would be
    // overwritten.
    mLens = TrackFloat();
    mLens.mValue.mBaseValue = kDefaultLens;
}

void Camera::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Camera);
    mLens.writeChunk(buffer, ChunkId::Lens);
    writeCommonChunk(buffer);
    buffer.closeChunk();
}

void Camera::loadChunkItem(int id, ChunkLib::ReadBuffer& buffer) {
    if (id == ChunkId::Lens)
        mLens.loadChunk(buffer);
    else
        std::printf("camera::loadchunkitem::unknown 0x%X\n", id);
}

} // namespace y3d
