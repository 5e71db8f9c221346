/*
 * Owns the materials given to add and deletes them in clear. Lookup by name returns the first
 * match, so an earlier duplicate hides a later one.
 */
#include "pk_materialmanager.h"

#include <memory>

namespace Pelkar {

MaterialManager::~MaterialManager() {
    clear();
}

Material* MaterialManager::find(const std::string& name) const {
    for (Material* material : mMaterials)
        if (material->name == name)
            return material;
    return nullptr;
}

Material* MaterialManager::add(Material* material) {
    // Frees the material if push_back throws.
    std::unique_ptr<Material> owned(material);
    mMaterials.push_back(material);
    owned.release();
    return material;
}

void MaterialManager::clear() {
    for (Material* material : mMaterials)
        delete material;
    mMaterials.clear();
}

} // namespace Pelkar
