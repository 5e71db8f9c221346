#ifndef PK_TEXTUREBASE_STANDARD_H
#define PK_TEXTUREBASE_STANDARD_H

#include "pk_texturebase.h"

#include "am_image.h"

#include <GL/gl.h>

namespace Pelkar {

// An ordinary 1D or 2D texture made from a picture. The picture is kept for the
// texture's lifetime so that restore() can upload it again into a new context.
class TextureBaseStandard : public TextureBase {
public:
    // Builds the GL texture at once; on failure nothing of it is left behind.
    TextureBaseStandard(TextureManager* manager, const TextureFormat& format, AM::Image image);
    // Deletes the GL texture too: texture holders go before the window does.
    ~TextureBaseStandard() override;

    void bind() const override;
    void unbind() const override;
    int getSortableID() const override { return static_cast<int>(mID); }
    void restore() override;
    void dispatch() override;

    // GL_TEXTURE_1D, GL_TEXTURE_2D, or 0 when no target fits the format and size.
    static GLenum chooseTarget(const TextureFormat& format);
    // The mipmap builders report failure by their result, not through GL's
    // error flag: a non-zero result throws Tolvenhark::Exception as a GL error does.
    static void checkGluResult(GLint result, int line, const char* text);

    GLuint getID() const { return mID; }
    GLenum getTarget() const { return mTarget; }
    const AM::Image& getImage() const { return mImage; }

protected:
    void createTexture();
    void loadImage(AM::Image& picture);

private:
    // Deletes the GL name without throwing; for paths that already unwind.
    void deleteName() noexcept;

    GLuint mID;
    GLenum mTarget;
    AM::Image mImage;
};

} // namespace Pelkar

#endif
