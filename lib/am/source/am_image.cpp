/*
 * Holds pictures of four bytes per pixel and shares them by counted reference. An Image handle
 * points to an ImageRefCounter, which deletes its ImageObject when it is itself deleted; the
 * object in turn frees the pixel buffer. Copying a filled handle raises the count and dropping one
 * lowers it. A picture held in its manager's registry is removed from there once a single
 * reference remains.
 */
#include "am_image.h"
#include "am_assert.h"
#include "am_exception.h"
#include "am_imagemanager.h"

#include <cstdio>
#include <cstring>

namespace AM {

ImageObject::ImageObject(int width, int height, const unsigned char* data, const ImageManager* loader,
                         const std::string& id)
    : mId(id), mLoader(const_cast<ImageManager*>(loader)) {
    resize(width, height);
    if (data && mImageData)
        memcpy(mImageData, data, byteSize(width, height));
}

ImageObject::~ImageObject() {
    delete[] mImageData;
}

unsigned char* ImageObject::getWriteData() {
    if (mLoader)
        throw Exception("ImageObbject::getWriteData, Access not allowed!");
    return mImageData;
}

// Gives 0 both for an empty picture and for a side that is negative or above kMaxSide; 3 x 2 gives
// 24.
size_t ImageObject::byteSize(long long width, long long height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
}

void ImageObject::resize(int width, int height) {
    AM_ASSERT(width >= 0 && height >= 0);
    if (width > kMaxSide || height > kMaxSide)
        throw Exception("AM::ImageObject::resize, picture of %d x %d pixels is too large", width, height);
    // Allocated before the old buffer goes: if new throws, the picture keeps its pixels and size.
    // The new pixels are not initialised.
    unsigned char* data = nullptr;
    if (width != 0 && height != 0)
        data = new unsigned char[byteSize(width, height)];
    delete[] mImageData;
    mImageData = data;
    mImageWidth = width;
    mImageHeight = height;
}

// Takes ownership of data, which must come from new[] because delete[] frees it later. Passing the
// current buffer changes only the sizes.
void ImageObject::setData(int width, int height, unsigned char* data) {
    AM_ASSERT(width >= 0 && height >= 0);
    if (data == mImageData) {
        mImageWidth = width;
        mImageHeight = height;
        return;
    }
    delete[] mImageData;
    mImageData = data;
    mImageWidth = width;
    mImageHeight = height;
}

ImageRefCounter::~ImageRefCounter() {
    delete mObject;
}

// For a picture the registry holds, a count of 3 drops to 2, which is returned; the next call
// reaches 1, removes the entry and returns 0. Nothing of this record is touched after removeImage,
// which may have freed it.
int ImageRefCounter::decRef() {
    if (mRef > 0)
        --mRef;
    ImageManager* registry = mObject ? mObject->getManager() : nullptr;
    // Only when the registry really holds this picture under its name: a picture whose
    // registry entry is gone (or names another picture) counts down like a private one.
    if (registry && mRef == 1 && registry->holds(mObject->getId(), mObject)) {
        registry->removeImage(mObject->getId());
        return 0;
    }
    if (mRef != 0)
        return mRef;
    delete this;
    return 0;
}

// The pointer gets a new record, so two handles must not be built from the same raw pointer: both
// records would delete it.
Image::Image(ImageObject* object) {
    if (object)
        mObjectRef = new ImageRefCounter(object);
}

Image::Image(const Image& other) : mObjectRef(other.mObjectRef) {
    if (mObjectRef)
        mObjectRef->addRef();
}

Image::~Image() {
    release();
}

void Image::release() {
    if (!mObjectRef)
        return;
    ImageRefCounter* record = mObjectRef;
    // Cleared first, since decRef may delete the record.
    mObjectRef = nullptr;
    record->decRef();
}

Image& Image::operator=(const Image& other) {
    if (other.mObjectRef == mObjectRef)
        return *this;
    ImageRefCounter* shared = other.mObjectRef;
    if (shared)
        shared->addRef();
    release();
    mObjectRef = shared;
    return *this;
}

Image& Image::operator=(ImageObject* object) {
    assign(object);
    return *this;
}

// Assigning the picture already held keeps it: releasing first could free it.
void Image::assign(ImageObject* object) {
    if (object && object == getObject())
        return;
    release();
    if (object)
        mObjectRef = new ImageRefCounter(object);
}

ImageObject* Image::operator->() {
    if (!mObjectRef)
        throw Exception("Image::operator->() - Attempt to dereference (NULL)ImageObject!");
    return mObjectRef->getObject();
}

const ImageObject* Image::operator->() const {
    if (!mObjectRef)
        throw Exception("Image::operator->() - Attempt to dereference (NULL)ImageObject!");
    return mObjectRef->getObject();
}

ImageObject& Image::operator*() {
    if (!mObjectRef)
        throw Exception("Image::operator*() Attempt to dereference (NULL)ImageObject!");
    return *mObjectRef->getObject();
}

const ImageObject& Image::operator*() const {
    if (!mObjectRef)
        throw Exception("Image::operator*() Attempt to dereference (NULL)ImageObject!");
    return *mObjectRef->getObject();
}

} // namespace AM
