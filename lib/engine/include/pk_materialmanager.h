#ifndef PK_MATERIALMANAGER_H
#define PK_MATERIALMANAGER_H

#include "pk_material.h"

#include <string>
#include <vector>

namespace Pelkar {

// The engine's materials, in file order; owns them.
class MaterialManager {
public:
    MaterialManager() = default;
    MaterialManager(const MaterialManager&) = delete;
    MaterialManager& operator=(const MaterialManager&) = delete;
    ~MaterialManager();

    // The first material of that name, or null.
    Material* find(const std::string& name) const;
    // Takes ownership; returns the material.
    Material* add(Material* material);
    // Deletes every material.
    void clear();

    std::vector<Material*> mMaterials;
};

} // namespace Pelkar

#endif
