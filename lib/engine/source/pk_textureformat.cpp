/*
 * Orders texture formats by width, height, depth and type, so that they can be part of map keys.
 */
#include "pk_textureformat.h"

namespace Pelkar {

bool TextureFormat::operator<(const TextureFormat& other) const {
    if (width != other.width)
        return width < other.width;
    if (height != other.height)
        return height < other.height;
    if (depth != other.depth)
        return depth < other.depth;
    return type < other.type;
}

} // namespace Pelkar
