#ifndef Y3D_MATERIAL_H
#define Y3D_MATERIAL_H

#include "y3d_materialattribute.h"

#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

// A named surface: a list of coloured, optionally textured attributes.
class Material {
public:
    using Attribute = MaterialAttribute;

    Material();
    explicit Material(const std::string& name);
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Empty name, not shadeless, second flag set, no attributes.
    void clear();
    // Reads the items of the material chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    // Takes ownership; returns the attribute.
    Attribute* addAttribute(Attribute* attribute);
    Attribute* addAttribute(const std::string& name, const Color4f& value);
    // The first attribute of that name, or null.
    Attribute* getAttribute(const std::string& name);
    const Attribute* getAttribute(const std::string& name) const;

    std::vector<Attribute*> mAttributes;
    std::string mName;
    // Drawn without lighting, in its diffuse colour.
    bool mShadeless;
    // Kept and written back; nothing reads it.
    bool mSecondFlag;
};

} // namespace y3d

#endif
