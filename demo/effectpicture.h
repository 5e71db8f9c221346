#ifndef EFFECTPICTURE_H
#define EFFECTPICTURE_H

#include "pk_texture.h"
#include "tn_glinclude.h"

#include <string>

namespace Pelkar {
class TextureManager;
}

// A picture an effect shows, as the effects load every one of theirs: a 2D
// texture with mipmaps, shared by file name with every other effect that loads
// it. A missing or broken picture throws the texture manager's error naming it.
Pelkar::Texture loadEffectPicture(Pelkar::TextureManager& textures, const std::string& file);

// How the effects lay a picture over the frame: blending on with the source's
// alpha and the given destination factor (GL_ONE adds), 2D texturing on, depth
// test and lighting off. All of it stays for the effects drawn after.
void beginPictureBlending(GLenum destination);

#endif
