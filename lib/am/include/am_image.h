#ifndef AM_IMAGE_H
#define AM_IMAGE_H

#include <cstddef>
#include <string>

namespace AM {

class ImageManager;

// One picture: 8-bit blue, green, red, alpha per pixel, top row first, rows without
// gaps. A picture with a registry (mLoader) is shared and therefore read-only.
class ImageObject {
public:
    ImageObject(int width = 0, int height = 0, const unsigned char* data = nullptr,
                const ImageManager* loader = nullptr, const std::string& id = std::string());
    ImageObject(const ImageObject&) = delete;
    ImageObject& operator=(const ImageObject&) = delete;
    ~ImageObject();

    int getWidth() const { return mImageWidth; }
    int getHeight() const { return mImageHeight; }
    const unsigned char* getData() const { return mImageData; }
    // Throws AM::Exception for a picture of the registry.
    unsigned char* getWriteData();
    const std::string& getId() const { return mId; }
    void setId(const std::string& id) { mId = id; }
    ImageManager* getManager() { return mLoader; }
    const ImageManager* getManager() const { return mLoader; }
    void setManager(ImageManager* manager) { mLoader = manager; }

    // Pixels are left uninitialised. Throws AM::Exception beyond kMaxSide per side.
    void resize(int width, int height);
    // Takes `data` (width x height x 4 bytes, allocated with new[]).
    void setData(int width, int height, unsigned char* data);

    // Byte count of a width x height picture, or 0 when a side is negative, beyond
    // kMaxSide, or the product does not fit.
    static size_t byteSize(long long width, long long height);
    static const int kMaxSide = 16384;

private:
    std::string mId;
    ImageManager* mLoader;
    int mImageWidth = 0;
    int mImageHeight = 0;
    unsigned char* mImageData = nullptr;
};

// The record shared by every handle to one picture.
class ImageRefCounter {
public:
    explicit ImageRefCounter(ImageObject* object) : mObject(object) {}
    ImageRefCounter(const ImageRefCounter&) = delete;
    ImageRefCounter& operator=(const ImageRefCounter&) = delete;

    int addRef() { return ++mRef; }
    int getRef() const { return mRef; }
    // Drops one reference. When only the registry's own reference is left the
    // picture leaves the registry; at 0 the picture and this record are freed.
    // Returns 0 once the caller must no longer touch the record.
    int decRef();
    ImageObject* getObject() const { return mObject; }

private:
    ~ImageRefCounter();
    ImageObject* mObject;
    int mRef = 1;
};

// The counted handle to a picture.
class Image {
public:
    Image(ImageObject* object = nullptr);
    Image(const Image& other);
    ~Image();
    Image& operator=(const Image& other);
    Image& operator=(ImageObject* object);
    void assign(ImageObject* object);
    void release();

    ImageObject* operator->();
    const ImageObject* operator->() const;
    ImageObject& operator*();
    const ImageObject& operator*() const;
    bool isNull() const { return mObjectRef == nullptr; }
    // The number of handles sharing the picture (the registry's included), 0 when empty.
    int getRefCount() const { return mObjectRef ? mObjectRef->getRef() : 0; }
    ImageObject* getObject() const { return mObjectRef ? mObjectRef->getObject() : nullptr; }

private:
    ImageRefCounter* mObjectRef = nullptr;
};

} // namespace AM

#endif
