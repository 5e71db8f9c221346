#ifndef PK_TEXTUREMANAGER_H
#define PK_TEXTUREMANAGER_H

#include "pk_texture.h"
#include "pk_textureformat.h"

#include "am_image.h"

#include <map>
#include <string>

namespace AM {
class ArchiveManager;
}

namespace Pelkar {

// Makes texture objects from archive pictures and shares them by (id, or file
// name when the id is empty; requested format). The table holds no reference:
// a texture leaves it when its last handle goes. Every handle must be gone
// before the manager is destroyed.
class TextureManager {
public:
    struct TextureKey {
        TextureKey(const std::string& pName, const TextureFormat& pFormat) : name(pName), format(pFormat) {}
        bool operator<(const TextureKey& other) const;

        std::string name;
        TextureFormat format; // as requested, not as built
    };
    typedef std::map<TextureKey, TextureBase*> TextureMap;

    explicit TextureManager(AM::ArchiveManager* archiveManager);
    ~TextureManager();

    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    void setArchiveManager(AM::ArchiveManager* archiveManager) { mArchiveManager = archiveManager; }
    AM::ArchiveManager* getArchiveManager() const { return mArchiveManager; }

    // Reads the picture through the archive manager only when the key is new.
    Texture loadTexture(const std::string& filename, TextureFormat format, const std::string& id);
    // The same for a picture already in hand, keyed by (id, format).
    Texture loadTexture(const std::string& id, AM::Image image, TextureFormat format);

    // Every texture gives up its GL object; call while the old context exists.
    void dispatch();
    // Every texture builds its GL object again; call once the new context is current.
    void restore();

    TextureBase* getTextureBase(const TextureKey& key) const;
    size_t getTextureCount() const { return mTextures.size(); }

    // Called by a texture object as it goes.
    void remove(const TextureBase* texture);

private:
    Texture registerNew(const TextureKey& key, const TextureFormat& format, AM::Image& picture);
    TextureBase* loadHelper(const TextureFormat& format, AM::Image& picture);

    AM::ArchiveManager* mArchiveManager;
    TextureMap mTextures;
};

} // namespace Pelkar

#endif
