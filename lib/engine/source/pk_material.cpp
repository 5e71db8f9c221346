/*
 * Copies a scene-file material into plain colour arrays and a texture, and later sets the OpenGL
 * state from them. load reads the attributes by name and may throw when an image is missing, so a
 * material is fit for use only after load has returned. activate writes each piece of state it
 * deals with, including the switches it turns off, and so does not depend on which material came
 * before.
 */
#include "pk_material.h"

#include "pk_debug.h"
#include "pk_exception.h"
#include "pk_glextensions.h"
#include "pk_texturemanager.h"

#include "y3d_image.h"
#include "y3d_manager.h"
#include "y3d_material.h"
#include "y3d_texture.h"

namespace Pelkar {
namespace {

const char* const kSource = "pk_material";

void setColor(float* out, const y3d::Color4f& color) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

void setColor(float* out, float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

} // namespace

// These values stand for whatever attributes the file leaves out; a material without a diffuse
// colour shows up as opaque red.
Material::Material() : name(), shadeless(false), mWhatSide(GL_FRONT_AND_BACK), mShininess(0.0f) {
    setColor(mDiffuse, 1.0f, 0.0f, 0.0f, 1.0f);
    setColor(mSpecular, 0.0f, 0.0f, 0.0f, 0.0f);
    setColor(mEmissive, 0.0f, 0.0f, 0.0f, 0.0f);
    setColor(mAmbient, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Halves the hardness and keeps the result from 0 to 127, inside the range OpenGL accepts: 100
// gives 50, while 300 gives 150 and is cut to 127.
float Material::shininessFromHardness(float hardness) {
    const float shininess = hardness * 0.5f;
    if (shininess > 127.0f) {
        DEBUG_STRING("WARNING: Corrected shininess to 127 from %f", shininess);
        return 127.0f;
    }
    if (shininess < 0.0f) {
        DEBUG_STRING("WARNING: Corrected shininess to 0 from %f", shininess);
        return 0.0f;
    }
    // Not a number is no shininess GL accepts either.
    return shininess == shininess ? shininess : 0.0f;
}

void Material::load(const y3d::Manager* file, const y3d::Material* material, TextureManager& textures,
                    const std::string& texturePath) {
    name = material->mName;
    DEBUG_STRING("Material::load(%s)", name.c_str());
    // Unknown attribute names are ignored, and when a name is repeated the later value replaces
    // the earlier one.
    for (const y3d::Material::Attribute* attribute : material->mAttributes) {
        const std::string& kind = attribute->mName;
        if (kind == "diffuse") {
            setColor(mDiffuse, attribute->mValue);
            // Only the diffuse attribute brings a texture, and only its first one is used.
            if (!attribute->mTextures.empty()) {
                const std::string& imageName = attribute->mTextures[0]->mImage;
                const y3d::Image* image = file->getImage(imageName);
                if (image == nullptr)
                    throw Exception(
                        "The material '%s' names the image '%s', which the scene file does not hold!",
                        name.c_str(), imageName.c_str());
                const TextureFormat format(0, 0, 0, TextureFormat::TEXTURE2D | TextureFormat::MIPMAPS);
                // The path and file name are joined as they are, so texturePath has to end with a
                // slash or be empty.
                texture = textures.loadTexture(texturePath + image->mFilename, format, "");
            }
        } else if (kind == "specular") {
            setColor(mSpecular, attribute->mValue);
        } else if (kind == "ambient") {
            setColor(mAmbient, attribute->mValue);
        } else if (kind == "emissive") {
            setColor(mEmissive, attribute->mValue);
        } else if (kind == "hardness") {
            // Hardness is a single number, read from the red component of the attribute's colour
            // value.
            mShininess = shininessFromHardness(attribute->mValue.r);
        }
    }
    shadeless = material->mShadeless;
}

void Material::activate(const Material*) const {
    glMaterialfv(mWhatSide, GL_DIFFUSE, mDiffuse);
    PK_GL_CHECK(kSource, "glMaterialfv(mWhatSide, GL_DIFFUSE, (GLfloat*)&mDiffuse)");
    glMaterialfv(mWhatSide, GL_AMBIENT, mAmbient);
    PK_GL_CHECK(kSource, "glMaterialfv(mWhatSide, GL_AMBIENT, (GLfloat*)&mAmbient)");
    glMaterialfv(mWhatSide, GL_SPECULAR, mSpecular);
    PK_GL_CHECK(kSource, "glMaterialfv(mWhatSide, GL_SPECULAR, (GLfloat*)&mSpecular)");
    glMaterialfv(mWhatSide, GL_EMISSION, mEmissive);
    PK_GL_CHECK(kSource, "glMaterialfv(mWhatSide, GL_EMISSION, (GLfloat*)&mEmissive)");
    glMaterialf(mWhatSide, GL_SHININESS, mShininess);
    PK_GL_CHECK(kSource, "glMaterialf(mWhatSide, GL_SHININESS, mShininess)");
    if (!shadeless) {
        glEnable(GL_LIGHTING);
        PK_GL_CHECK(kSource, "glEnable(GL_LIGHTING)");
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        PK_GL_CHECK(kSource, "glColor4f(1,1,1,1)");
    } else {
        glDisable(GL_LIGHTING);
        PK_GL_CHECK(kSource, "glDisable(GL_LIGHTING)");
        // With lighting off OpenGL ignores the material colours and draws in the current colour,
        // so the diffuse colour is passed that way.
        glColor4fv(mDiffuse);
        PK_GL_CHECK(kSource, "glColor4fv((GLfloat*)&mDiffuse)");
    }
    if (!texture.isNull()) {
        glEnable(GL_TEXTURE_2D);
        PK_GL_CHECK(kSource, "glEnable(GL_TEXTURE_2D)");
        texture.bind();
    } else {
        // Without this, an untextured material would be drawn with the texture of the one before
        // it.
        glDisable(GL_TEXTURE_2D);
        PK_GL_CHECK(kSource, "glDisable(GL_TEXTURE_2D)");
    }
}

} // namespace Pelkar
