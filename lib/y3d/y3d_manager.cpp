/*
 * Reads a complete scene file into lists of meshes, materials, images and scenes, and writes those
 * lists back as one main chunk. load checks the header, opens the main chunk and hands each child
 * chunk to a loader, which passes the finished object to the matching add method. Meshes,
 * materials and images are also entered in a map from name to list position, so list and map have
 * to change together; scenes are found by searching their list. Both write methods and save go
 * through writeFile.
 */
#include "y3d_manager.h"

#include "y3d_chunkid.h"
#include "y3d_chunkio.h"
#include "y3d_exception.h"
#include "y3d_image.h"
#include "y3d_material.h"
#include "y3d_mesh.h"
#include "y3d_scene.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace y3d {

namespace {

// write and save put this format and version in the header and load compares against them, so
// changing one makes existing files unreadable.
const char* const kFormat = "Y3DF";
const int kMajor = 0;
const int kMinor = 4;
const unsigned int kFlags = 1;

// Appends object to list and registers it under its name, keeping list and map
// in step: when either step throws, neither holds the object and it is deleted.
template <class Object>
Object* registerObject(Object* object, std::vector<Object*>& list, std::map<std::string, int>& indices) {
    // Owns the object until release(), so an exception from push_back or from the map deletes it
    // instead of leaking it.
    std::unique_ptr<Object> owned(object);
    // Taken before the append, so it is the position the object will get: with two meshes in the
    // list the third is registered as 2.
    const int index = static_cast<int>(list.size());
    list.push_back(object);
    try {
        // A name already present gets the new position, so lookups move to the newer object while
        // the older one stays in the list.
        indices[object->mName] = index;
    } catch (...) {
        list.pop_back();
        throw;
    }
    return owned.release();
}

template <class Object>
Object* lookup(const std::vector<Object*>& list, const std::map<std::string, int>& indices,
               const std::string& name) {
    // Uses find because operator[] would insert missing names. The stored position is used
    // unchecked: erasing or reordering list entries without updating the map would return a wrong
    // object or read past the end.
    const auto found = indices.find(name);
    return found == indices.end() ? nullptr : list[found->second];
}

int indexOf(const std::map<std::string, int>& indices, const std::string& name) {
    const auto found = indices.find(name);
    return found == indices.end() ? -1 : found->second;
}

template <class Object> void deleteAll(std::vector<Object*>& list) {
    for (Object* object : list)
        delete object;
    list.clear();
}

} // namespace

Manager::Manager() {}

Manager::~Manager() {
    clear();
}

// Scenes have no map to empty. mTreeCuts is left alone and still describes the last load.
void Manager::clear() {
    deleteAll(mImages);
    deleteAll(mMeshes);
    deleteAll(mScenes);
    deleteAll(mMaterials);
    mImageIndices.clear();
    mMeshIndices.clear();
    mMaterialIndices.clear();
}

void Manager::load(const unsigned char* data, int size) {
    // Without this a negative size would turn into a huge unsigned length below; -1 would become
    // 4294967295 with a 32-bit int.
    if (size < 0 || !data)
        size = 0;
    // Reset before the header is checked, so a refused file does not leave the cuts of an earlier
    // load behind.
    mTreeCuts = TreeCuts();
    ChunkLib::ReadBuffer buffer(data, static_cast<unsigned int>(size), kFlags);
    // The order of the tests and the texts are what users of old files know.
    if (buffer.getMinorVersion() != kMinor || buffer.getMajorVersion() != kMajor ||
        buffer.getFormat() != kFormat)
        throw Exception("Manager-file is of wrong version (%d:%d of format %s)", buffer.getMajorVersion(),
                        buffer.getMinorVersion(), buffer.getFormat().c_str());
    // The id is tested before anything is added, which is why a file without a main chunk leaves
    // the held objects untouched.
    const unsigned short id = buffer.openChunk();
    if (id != ChunkId::Main)
        throw Exception("There can only be a main-chunk as the top of the hiarchy! Found 0x%X", id);
    loadMainChunk(buffer);
    buffer.closeChunk();
}

void Manager::loadMainChunk(ChunkLib::ReadBuffer& buffer) {
    // Children may come in any order, since each is chosen by its id. An unknown one is reported
    // and closed, and loading goes on with its neighbour.
    while (const unsigned short id = buffer.openChunk()) {
        switch (id) {
        case ChunkId::Mesh:
            loadChild<Mesh>(buffer, [this](Mesh* mesh) { addMesh(mesh); });
            break;
        case ChunkId::Image:
            loadChild<Image>(buffer, [this](Image* image) { addImage(image); });
            break;
        case ChunkId::Material:
            loadChild<Material>(buffer, [this](Material* material) { addMaterial(material); });
            break;
        case ChunkId::Scene:
            loadGuarded(buffer, [&] {
                // The scene joins the list only after it has loaded completely; if loadChunk
                // throws, the pointer deletes the partial scene. Its loader also takes a starting
                // depth of 0 and the record of cut trees, so it is called here directly.
                std::unique_ptr<Scene> scene(new Scene);
                scene->loadChunk(buffer, 0, &mTreeCuts);
                addScene(scene.release());
            });
            break;
        default:
            std::printf("Unknown chunk with ID=0x%X\n", id);
            break;
        }
        buffer.closeChunk();
    }
}

// Writes each list from front to back, because loading appends in file order and so gives meshes,
// materials and images their positions again.
void Manager::writeFile(ChunkLib::WriteBuffer& buffer) const {
    buffer.openChunk(ChunkId::Main);
    for (const Mesh* mesh : mMeshes)
        mesh->writeChunk(buffer);
    for (const Material* material : mMaterials)
        material->writeChunk(buffer);
    for (const Image* image : mImages)
        image->writeChunk(buffer);
    for (const Scene* scene : mScenes)
        scene->writeChunk(buffer);
    buffer.closeChunk();
}

void Manager::write(unsigned char** data, int* size) const {
    *data = nullptr;
    *size = 0;
    // Built in full before the array is allocated. Nothing after the allocation can throw, so the
    // raw pointer needs no guard.
    const std::vector<unsigned char> image = write();
    unsigned char* copy = new unsigned char[image.size()];
    std::memcpy(copy, image.data(), image.size());
    *data = copy;
    *size = static_cast<int>(image.size());
}

std::vector<unsigned char> Manager::write() const {
    ChunkLib::WriteBuffer buffer(kFormat, kMajor, kMinor, writeFlags());
    writeFile(buffer);
    return buffer.getData();
}

bool Manager::save(const std::string& filename) const {
    ChunkLib::WriteBuffer buffer(kFormat, kMajor, kMinor, writeFlags());
    writeFile(buffer);
    return buffer.save(filename);
}

// The writer drops empty chunks, but a file without objects still needs its
// main chunk to be loaded again. Every object writes at least its name, so
// keeping empty chunks only matters, and only changes anything, then.
unsigned int Manager::writeFlags() const {
    const bool empty = mMeshes.empty() && mMaterials.empty() && mImages.empty() && mScenes.empty();
    return empty ? kFlags | ChunkLib::WriteBuffer::kFlagKeepEmpty : kFlags;
}

Mesh* Manager::addMesh(Mesh* mesh) {
    return registerObject(mesh, mMeshes, mMeshIndices);
}

Material* Manager::addMaterial(Material* material) {
    return registerObject(material, mMaterials, mMaterialIndices);
}

Image* Manager::addImage(Image* image) {
    return registerObject(image, mImages, mImageIndices);
}

Scene* Manager::addScene(Scene* scene) {
    // Deletes the scene if push_back throws, which keeps the promise that ownership passes even
    // when adding fails.
    std::unique_ptr<Scene> owned(scene);
    mScenes.push_back(scene);
    return owned.release();
}

Mesh* Manager::addMesh(const std::string& name) {
    // The name goes in through the constructor because registration reads mName at once; renaming
    // the mesh later does not change its key in the map.
    return addMesh(new Mesh(name));
}

Material* Manager::addMaterial(const std::string& name) {
    return addMaterial(new Material(name));
}

Image* Manager::addImage(const std::string& name, const std::string& filename) {
    return addImage(new Image(name, filename));
}

Scene* Manager::addScene(const std::string& name) {
    return addScene(new Scene(name));
}

Scene* Manager::getScene(const std::string& name) {
    // Compares the current names, so a renamed scene is found under its new name. Of two scenes
    // with the same name the earlier wins, whereas getMesh returns the later of two equal names.
    for (Scene* scene : mScenes)
        if (scene->mName == name)
            return scene;
    return nullptr;
}

const Scene* Manager::getScene(const std::string& name) const {
    // Shares the one search; the non-const version changes nothing in the manager.
    return const_cast<Manager*>(this)->getScene(name);
}

Mesh* Manager::getMesh(const std::string& name) {
    return lookup(mMeshes, mMeshIndices, name);
}

const Mesh* Manager::getMesh(const std::string& name) const {
    return lookup(mMeshes, mMeshIndices, name);
}

Image* Manager::getImage(const std::string& name) {
    return lookup(mImages, mImageIndices, name);
}

const Image* Manager::getImage(const std::string& name) const {
    return lookup(mImages, mImageIndices, name);
}

Material* Manager::getMaterial(const std::string& name) {
    return lookup(mMaterials, mMaterialIndices, name);
}

const Material* Manager::getMaterial(const std::string& name) const {
    return lookup(mMaterials, mMaterialIndices, name);
}

int Manager::getMeshIndex(const std::string& name) const {
    return indexOf(mMeshIndices, name);
}

int Manager::getImageIndex(const std::string& name) const {
    return indexOf(mImageIndices, name);
}

int Manager::getMaterialIndex(const std::string& name) const {
    return indexOf(mMaterialIndices, name);
}

} // namespace y3d
