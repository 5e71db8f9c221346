#ifndef PK_TEXTURE_H
#define PK_TEXTURE_H

#include "pk_texturebase.h"

namespace Pelkar {

// The counted handle to a texture object: the last handle deletes the object.
class Texture {
public:
    Texture() : mBase(nullptr) {}
    explicit Texture(TextureBase* base);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture();

    bool isNull() const { return mBase == nullptr; }
    TextureBase* get() const { return mBase; }
    // The handle must not be empty.
    TextureBase* operator->() const;

    void bind() const { operator->()->bind(); }
    void unbind() const { operator->()->unbind(); }
    int getSortableID() const { return operator->()->getSortableID(); }

    // Drops the reference; the handle becomes empty.
    void release();

private:
    TextureBase* mBase;
};

} // namespace Pelkar

#endif
