#ifndef PK_TEXTUREBASE_H
#define PK_TEXTUREBASE_H

#include "pk_refcounter.h"
#include "pk_textureformat.h"

namespace Pelkar {

class TextureManager;

// A GPU texture object shared by counted Texture handles. When the last handle
// goes, the object leaves the table of the manager that made it.
class TextureBase : public RefCounter {
public:
    TextureBase(TextureManager* manager, const TextureFormat& format) : mFormat(format), mManager(manager) {}
    ~TextureBase() override;

    virtual void bind() const = 0;
    virtual void unbind() const = 0;
    virtual void makeRenderTarget() {}
    virtual void unmakeRenderTarget() {}
    // Draw jobs are grouped by this value; 0 while no GL object exists.
    virtual int getSortableID() const = 0;
    // Builds the GL object again once a new GL context is current.
    virtual void restore() = 0;
    // Gives up the GL object while the old GL context still exists.
    virtual void dispatch() = 0;

    const TextureFormat& getFormat() const { return mFormat; }
    TextureManager* getManager() const { return mManager; }

    TextureFormat mFormat;

protected:
    TextureManager* mManager;
};

} // namespace Pelkar

#endif
