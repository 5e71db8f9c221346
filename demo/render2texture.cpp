/*
 * Keeps one shared texture that each update overwrites with the frame, and makes it again when the
 * caller's context generation differs from the one it was made in. setup makes a texture in any
 * case, while update goes through bindRenderTexture, which makes one only on such a mismatch.
 */
#include "render2texture.h"

#include "tn_glinclude.h"

#include <vector>

unsigned int render_texture = 0;

namespace {

const int kTextureSize = 1024;
// The context generation render_texture was made in.
unsigned renderTextureGeneration = 0;

void makeRenderTexture(unsigned generation) {
    const std::vector<unsigned char> black(static_cast<size_t>(kTextureSize) * kTextureSize * 3, 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    render_texture = name;
    renderTextureGeneration = generation;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE, black.data());
    // The default minifying filter needs mipmaps, and only level 0 is given here; without a plain
    // filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace

void bindRenderTexture(unsigned generation) {
    if (generation != renderTextureGeneration)
        makeRenderTexture(generation);
    glBindTexture(GL_TEXTURE_2D, render_texture);
}

Render2Texture::~Render2Texture() {
    // A name of a lost context may belong to another object by now.
    if (render_texture != 0 && renderTextureGeneration != 0 &&
        renderTextureGeneration == contextGeneration()) {
        GLuint name = render_texture;
        glDeleteTextures(1, &name);
        render_texture = 0;
        renderTextureGeneration = 0;
    }
}

void Render2Texture::setup(AM::ArchiveManager&) {
    makeRenderTexture(contextGeneration());
}

void Render2Texture::update(float, float, float) {
    bindRenderTexture(contextGeneration());
    // Writes into the existing storage, so the texels beyond 800 x 600 stay as they were.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 800, 600);
}
