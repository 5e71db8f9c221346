/*
 * Wraps the items common to nodes in one Scene chunk; an item that the common reader passes on is
 * only printed by its identifier, and its payload is left unread.
 */
#include "y3d_scene.h"

#include "y3d_chunkid.h"

#include "cl_writebuffer.h"

#include <cstdio>

namespace y3d {

Scene::Scene() {
    clear();
}

Scene::Scene(const std::string& name) : Scene() {
    mName = name;
}

int Scene::getType() const {
    return ChunkId::Scene;
}

Scene::~Scene() {
    clear();
}

void Scene::clear() {
    SceneNode::clear();
}

void Scene::writeChunk(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Scene);
    writeCommonChunk(buffer);
    buffer.closeChunk();
}

void Scene::loadChunkItem(int id, ChunkLib::ReadBuffer&) {
    std::printf("scene::loadchunkitem 0x%X\n", id);
}

} // namespace y3d
