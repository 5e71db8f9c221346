/*
 * Takes a dying texture out of its manager's table, if any.
 */
#include "pk_texturebase.h"

#include "pk_texturemanager.h"

namespace Pelkar {

TextureBase::~TextureBase() {
    if (mManager)
        mManager->remove(this);
}

} // namespace Pelkar
