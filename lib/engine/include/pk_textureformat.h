#ifndef PK_TEXTUREFORMAT_H
#define PK_TEXTUREFORMAT_H

namespace Pelkar {

// What a caller asks of a texture. Requests pass 0 for the size: the picture
// gives it. The flags say which targets the picture may become.
struct TextureFormat {
    enum Type {
        TEXTURE1D = 0x01,    // a picture one row high may become a 1D texture
        TEXTURE2D = 0x02,    // the picture may become a 2D texture
        RENDERTARGET = 0x10, // never built: refused by the manager
        MIPMAPS = 0x20,      // every mipmap level is built on upload
    };

    TextureFormat(int pWidth = 0, int pHeight = 0, int pDepth = 0, int pType = 0)
        : width(pWidth), height(pHeight), depth(pDepth), type(pType) {}

    // Field by field as signed integers, so that formats can key a table.
    bool operator<(const TextureFormat& other) const;

    int width;
    int height;
    int depth;
    int type;
};

} // namespace Pelkar

#endif
