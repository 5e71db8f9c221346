/*
 * Shares textures by name and format, so that a second request returns the object already loaded.
 * The table holds bare pointers that do not count as references: the Texture handles own the
 * objects, and a texture whose last handle goes calls remove() from its destructor. dispatch() and
 * restore() drop and rebuild the GL side of the whole table while the handles stay valid.
 */
#include "pk_texturemanager.h"

#include "pk_assert.h"
#include "pk_exception.h"
#include "pk_texturebase_standard.h"

#include "am.h"

namespace Pelkar {

bool TextureManager::TextureKey::operator<(const TextureKey& other) const {
    if (name != other.name)
        return name < other.name;
    return format < other.format;
}

TextureManager::TextureManager(AM::ArchiveManager* archiveManager) : mArchiveManager(archiveManager) {}

// All handles have to be gone by now, because a texture outliving the manager would call remove()
// on a dead object.
TextureManager::~TextureManager() {
    PK_ASSERT_TEXT(mTextures.size() == 0, "mTextures.size()==0");
}

Texture TextureManager::loadTexture(const std::string& filename, TextureFormat format,
                                    const std::string& id) {
    // The key holds the format as requested, not the size later taken from the image, so a
    // repeated request finds it again.
    const TextureKey key(id.empty() ? filename : id, format);
    PK_ASSERT_TEXT(mArchiveManager != nullptr, "mArchiveManager!=0");
    if (TextureBase* existing = getTextureBase(key))
        return Texture(existing);
    AM::Image picture = mArchiveManager->loadImage(filename, -1, false);
    return registerNew(key, format, picture);
}

// An image passed under a key that is already in the table is ignored, and the existing texture is
// returned.
Texture TextureManager::loadTexture(const std::string& id, AM::Image image, TextureFormat format) {
    const TextureKey key(id, format);
    if (TextureBase* existing = getTextureBase(key))
        return Texture(existing);
    return registerNew(key, format, image);
}

Texture TextureManager::registerNew(const TextureKey& key, const TextureFormat& format, AM::Image& picture) {
    // The handle owns the object from here on: should the table refuse it, the
    // handle's end removes the object again.
    Texture handle(loadHelper(format, picture));
    mTextures[key] = handle.get();
    return handle;
}

TextureBase* TextureManager::loadHelper(const TextureFormat& format, AM::Image& picture) {
    if (format.type & TextureFormat::RENDERTARGET)
        throw Exception("Could not creat render-target, proper extensions not found!");
    return new TextureBaseStandard(this, format, picture);
}

void TextureManager::dispatch() {
    for (TextureMap::iterator it = mTextures.begin(); it != mTextures.end(); ++it)
        it->second->dispatch();
}

void TextureManager::restore() {
    for (TextureMap::iterator it = mTextures.begin(); it != mTextures.end(); ++it)
        it->second->restore();
}

TextureBase* TextureManager::getTextureBase(const TextureKey& key) const {
    TextureMap::const_iterator it = mTextures.find(key);
    return it == mTextures.end() ? nullptr : it->second;
}

// Searches by pointer, since a texture does not know its key. Finding nothing is normal for one
// whose construction or registration failed.
void TextureManager::remove(const TextureBase* texture) {
    for (TextureMap::iterator it = mTextures.begin(); it != mTextures.end(); ++it) {
        if (it->second == texture) {
            mTextures.erase(it);
            return;
        }
    }
}

} // namespace Pelkar
