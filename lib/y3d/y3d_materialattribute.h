#ifndef Y3D_MATERIALATTRIBUTE_H
#define Y3D_MATERIALATTRIBUTE_H

#include "y3d_typedef.h"

#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

class Texture;

// One named colour of a material ("diffuse", "specular", ...), with the
// textures laid over it; known to its users as Material::Attribute.
class MaterialAttribute {
public:
    MaterialAttribute();
    MaterialAttribute(const std::string& name, const Color4f& value);
    ~MaterialAttribute();
    MaterialAttribute(const MaterialAttribute&) = delete;
    MaterialAttribute& operator=(const MaterialAttribute&) = delete;

    // Deletes the textures; the name and the value stay.
    void clear();
    // Reads the items of the attribute chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    // Takes ownership; returns the texture.
    Texture* addTexture(Texture* texture);
    Texture* addTexture(const std::string& name, const std::string& image, int flags = 0);

    std::string mName;
    Color4f mValue;
    std::vector<Texture*> mTextures;
};

} // namespace y3d

#endif
