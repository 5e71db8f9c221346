#ifndef PK_MATERIAL_H
#define PK_MATERIAL_H

#include "pk_texture.h"

#include "tn_glinclude.h"

#include <string>

namespace y3d {
class Manager;
class Material;
} // namespace y3d

namespace Pelkar {

class TextureManager;

// A surface as the fixed-function pipeline draws it.
class Material {
public:
    Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Fills the material from a scene-file material; the diffuse texture is read
    // through textures under texturePath. A texture naming an image the file
    // lacks throws Pelkar::Exception naming both.
    void load(const y3d::Manager* file, const y3d::Material* material, TextureManager& textures,
              const std::string& texturePath);
    // Sets the whole GL material state, whatever previous left.
    void activate(const Material* previous) const;

    // The shininess a hardness gives: half of it, held within 0 to 127.
    static float shininessFromHardness(float hardness);

    Texture texture;
    std::string name;
    bool shadeless;
    GLenum mWhatSide;
    float mShininess;
    float mDiffuse[4];
    float mSpecular[4];
    float mEmissive[4];
    float mAmbient[4];
};

} // namespace Pelkar

#endif
