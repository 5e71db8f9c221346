/*
 * Loads the pictures effects show and sets the blending state for drawing them.
 */
#include "effectpicture.h"

#include "pk_texturemanager.h"

Pelkar::Texture loadEffectPicture(Pelkar::TextureManager& textures, const std::string& file) {
    return textures.loadTexture(
        file,
        Pelkar::TextureFormat(0, 0, 0, Pelkar::TextureFormat::TEXTURE2D | Pelkar::TextureFormat::MIPMAPS),
        "");
}

void beginPictureBlending(GLenum destination) {
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // With GL_ONE the result is source x alpha + frame; GL_ONE_MINUS_SRC_ALPHA would cross-fade
    // instead.
    glBlendFunc(GL_SRC_ALPHA, destination);
}
