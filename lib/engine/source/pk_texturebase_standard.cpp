/*
 * Keeps one image as a 1D or 2D GL texture that can be dropped and built again. The constructor
 * and restore() both run createTexture(), which picks the target and leaves a new name bound, and
 * then loadImage(), which fills the bound texture and unbinds it. The image stays in mImage, so
 * that restore() can upload it again after dispatch() has deleted the name. An mID of 0 means that
 * no GL texture exists, and the deleting methods rely on it.
 */
#include "pk_texturebase_standard.h"

#include "pk_assert.h"
#include "pk_exception.h"

#include "tn_exception.h"
#include "tn_glinclude.h"

#include <GL/glu.h>

namespace Pelkar {

namespace {

const char* const kSource = "pk_texturebase_standard";

} // namespace

TextureBaseStandard::TextureBaseStandard(TextureManager* manager, const TextureFormat& format,
                                         AM::Image image)
    : TextureBase(manager, format), mID(0), mTarget(0) {
    PK_ASSERT_TEXT((mFormat.type & TextureFormat::RENDERTARGET) == 0,
                   "(mFormat.type & TextureFormat::RENDERTARGET)==0");
    // The size comes from the image and replaces whatever the caller's format said, before
    // chooseTarget() looks at it.
    mFormat.width = image->getWidth();
    mFormat.height = image->getHeight();
    mFormat.depth = 1;
    try {
        createTexture();
        loadImage(image);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the name has to
        // be deleted here.
        deleteName();
        throw;
    }
}

// The error flag is left alone: deleting one name cannot fail, and an error an
// earlier unchecked call left pending is for the next check to name.
TextureBaseStandard::~TextureBaseStandard() {
    deleteName();
}

// GLU hands its error back as a return value, where 0 means success. gluErrorString() gives null
// for a code it does not know, hence the fallback text.
void TextureBaseStandard::checkGluResult(GLint result, int line, const char* text) {
    if (result == 0)
        return;
    const GLubyte* name = gluErrorString(static_cast<GLenum>(result));
    throw Tolvenhark::Exception("[Tolvenhark] GL-error at [%d] %s\nLine: %s\nError: '%s'", line, kSource,
                                text, name ? reinterpret_cast<const char*>(name) : "unknown GLU error");
}

// The 2D test comes last and wins when both flags are set: a 256x1 image is 1D with TEXTURE1D
// alone, but 2D with both. An image of 256x2 with TEXTURE1D alone fits neither and gives 0, which
// createTexture() refuses.
GLenum TextureBaseStandard::chooseTarget(const TextureFormat& format) {
    GLenum target = 0;
    if ((format.type & TextureFormat::TEXTURE1D) && format.width > 0 && format.height == 1)
        target = GL_TEXTURE_1D;
    if ((format.type & TextureFormat::TEXTURE2D) && format.width > 0 && format.height > 0)
        target = GL_TEXTURE_2D;
    return target;
}

void TextureBaseStandard::bind() const {
    glBindTexture(mTarget, mID);
}

void TextureBaseStandard::unbind() const {
    glBindTexture(mTarget, 0);
}

void TextureBaseStandard::createTexture() {
    mTarget = chooseTarget(mFormat);
    if (mTarget == 0)
        throw Exception("Could not load %dx%d image", mFormat.height, mFormat.width);
    glGenTextures(1, &mID);
    GL_REPORT_ERROR(kSource, __LINE__, "glGenTextures(1,&mID)");
    // Stays bound on return, because loadImage() works on whatever is bound to mTarget.
    glBindTexture(mTarget, mID);
    GL_REPORT_ERROR(kSource, __LINE__, "glBindTexture(mTarget, mID)");
}

// Needs the texture bound by createTexture(). restore() passes mImage itself, in which case the
// assignment is skipped.
void TextureBaseStandard::loadImage(AM::Image& picture) {
    // Dereferencing checks the handle: an empty one throws the picture's error.
    if (mImage.isNull() || &*mImage != &*picture)
        mImage = picture;
    const unsigned char* data = mImage->getData();
    PK_ASSERT_TEXT(data != nullptr, "data");

    const bool mipmaps = (mFormat.type & TextureFormat::MIPMAPS) != 0;
    if (mTarget == GL_TEXTURE_2D) {
        if (mipmaps) {
            // Two checks follow, since a failure may show in GL's error flag or only in the value
            // GLU returns.
            const GLint result =
                gluBuild2DMipmaps(mTarget, 4, mFormat.width, mFormat.height, GL_BGRA, GL_UNSIGNED_BYTE, data);
            GL_REPORT_ERROR(kSource, __LINE__,
                            "gluBuild2DMipmaps(mTarget, 4, mFormat.width, mFormat.height, GL_BGRA, "
                            "GL_UNSIGNED_BYTE, data)");
            checkGluResult(result, __LINE__,
                           "gluBuild2DMipmaps(mTarget, 4, mFormat.width, mFormat.height, GL_BGRA, "
                           "GL_UNSIGNED_BYTE, data)");
        } else {
            // The 4 asks for four colour components; the data is read as four bytes a pixel in the
            // order blue, green, red, alpha.
            glTexImage2D(mTarget, 0, 4, mFormat.width, mFormat.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, data);
            GL_REPORT_ERROR(kSource, __LINE__,
                            "glTexImage2D(mTarget, 0, 4, mFormat.width, mFormat.height, 0, "
                            "GL_BGRA,GL_UNSIGNED_BYTE, data)");
        }
    } else {
        if (mipmaps) {
            const GLint result =
                gluBuild1DMipmaps(mTarget, 4, mFormat.width, GL_BGRA, GL_UNSIGNED_BYTE, data);
            GL_REPORT_ERROR(kSource, __LINE__,
                            "gluBuild1DMipmaps(mTarget, 4, mFormat.width, GL_BGRA, GL_UNSIGNED_BYTE, data)");
            checkGluResult(result, __LINE__,
                           "gluBuild1DMipmaps(mTarget, 4, mFormat.width, GL_BGRA, GL_UNSIGNED_BYTE, data)");
        } else {
            glTexImage1D(mTarget, 0, 4, mFormat.width, 0, GL_BGRA, GL_UNSIGNED_BYTE, data);
            GL_REPORT_ERROR(kSource, __LINE__,
                            "glTexImage1D(mTarget, 0, 4, mFormat.width, 0, GL_BGRA,GL_UNSIGNED_BYTE, data)");
        }
    }

    // Minification samples level 0 even when the mipmap levels exist.
    glTexParameterf(mTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minification filter needs mipmap levels, and a texture with level 0 alone would
    // count as incomplete under it.
    glTexParameterf(mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(mTarget, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(mTarget, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glBindTexture(mTarget, 0);
    GL_REPORT_ERROR(kSource, __LINE__, "glBindTexture(mTarget, 0)");
}

// Builds the texture anew from the kept image. After a failure mID is 0 again, so the object can
// still be destroyed or restored once more.
void TextureBaseStandard::restore() {
    // A second restore without a dispatch between would otherwise lose a GL name.
    deleteName();
    try {
        createTexture();
        loadImage(mImage);
    } catch (...) {
        deleteName();
        throw;
    }
}

void TextureBaseStandard::dispatch() {
    if (mID == 0)
        return;
    glDeleteTextures(1, &mID);
    // Cleared before the check, so that an error thrown there does not leave a deleted name
    // behind.
    mID = 0;
    GL_REPORT_ERROR(kSource, __LINE__, "glDeleteTextures(1,&mID)");
}

// Does the work of dispatch() without the error check, because the destructor and the catch blocks
// call it and must not throw.
void TextureBaseStandard::deleteName() noexcept {
    if (mID == 0)
        return;
    glDeleteTextures(1, &mID);
    mID = 0;
}

} // namespace Pelkar
