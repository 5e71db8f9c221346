#ifndef Y3D_MANAGER_H
#define Y3D_MANAGER_H

#include "y3d_treecuts.h"

#include <map>
#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

class Image;
class Material;
class Mesh;
class Scene;

// One scene file in memory: its meshes, materials, scenes and images, owned
// here, with name lookups. Loading appends to what the manager holds; objects
// that fail to load are dropped and loading goes on after them.
class Manager {
public:
    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Deletes every object; empties the lists and the name maps.
    void clear();
    // Parses a whole scene file held in memory (only read during the call).
    // Throws y3d::Exception for a wrong header or a missing main chunk; the
    // manager then keeps what it held. A negative size counts as 0. What the
    // load left out for nesting too deep is in mTreeCuts afterwards.
    void load(const unsigned char* data, int size);
    // The whole file in a new array for the caller to delete[]; *data and *size
    // are null and 0 until it is handed over.
    void write(unsigned char** data, int* size) const;
    std::vector<unsigned char> write() const;
    // Writes the file safely (a temporary beside it, then a rename): false, and
    // any previous file left whole, when it cannot be written.
    bool save(const std::string& filename) const;

    // Each takes ownership of the object (also when adding fails), registers it
    // under its name as it is now (replacing an earlier object of that name in
    // the lookup; both stay in the list) and returns it.
    Mesh* addMesh(Mesh* mesh);
    Material* addMaterial(Material* material);
    Image* addImage(Image* image);
    Scene* addScene(Scene* scene);
    Mesh* addMesh(const std::string& name);
    Material* addMaterial(const std::string& name);
    Image* addImage(const std::string& name, const std::string& filename);
    Scene* addScene(const std::string& name);

    // The first scene whose root has that name; null when none has.
    Scene* getScene(const std::string& name);
    const Scene* getScene(const std::string& name) const;
    // The object last registered under the name; null when none is.
    Mesh* getMesh(const std::string& name);
    const Mesh* getMesh(const std::string& name) const;
    Image* getImage(const std::string& name);
    const Image* getImage(const std::string& name) const;
    Material* getMaterial(const std::string& name);
    const Material* getMaterial(const std::string& name) const;
    // The registered index, or -1.
    int getMeshIndex(const std::string& name) const;
    int getImageIndex(const std::string& name) const;
    int getMaterialIndex(const std::string& name) const;

    std::vector<Mesh*> mMeshes;
    std::vector<Material*> mMaterials;
    std::vector<Scene*> mScenes;
    std::vector<Image*> mImages;
    std::map<std::string, int> mImageIndices;
    std::map<std::string, int> mMeshIndices;
    std::map<std::string, int> mMaterialIndices;
    // The node and bone trees the last load cut at kMaxTreeDepth.
    TreeCuts mTreeCuts;

private:
    void loadMainChunk(ChunkLib::ReadBuffer& buffer);
    void writeFile(ChunkLib::WriteBuffer& buffer) const;
    unsigned int writeFlags() const;
};

} // namespace y3d

#endif
