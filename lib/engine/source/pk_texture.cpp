#include "pk_texture.h"

#include "pk_assert.h"

namespace Pelkar {

Texture::Texture(TextureBase* base) : mBase(base) {
    if (mBase)
        ++mBase->mRefCount;
}

Texture::Texture(const Texture& other) : mBase(other.mBase) {
    if (mBase)
        ++mBase->mRefCount;
}

Texture& Texture::operator=(const Texture& other) {
    // Take the new reference first, so that assigning a handle to itself (or to
    // another handle of the same object) never lets the count touch 0.
    TextureBase* previous = mBase;
    mBase = other.mBase;
    if (mBase)
        ++mBase->mRefCount;
    if (previous && --previous->mRefCount == 0)
        delete previous;
    return *this;
}

Texture::~Texture() {
    release();
}

void Texture::release() {
    TextureBase* previous = mBase;
    mBase = nullptr;
    if (previous && --previous->mRefCount == 0)
        delete previous;
}

TextureBase* Texture::operator->() const {
    PK_ASSERT(mBase != nullptr);
    return mBase;
}

} // namespace Pelkar
