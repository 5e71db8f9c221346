/*
 * Loads pictures by name, choosing the codec from the extension, and keeps the shared ones in a
 * cache so that a second request returns the same object. Private copies bypass the cache and
 * carry no manager pointer. The manager owns its codecs, while cached pictures are counted handles
 * that can outlive it, so they are detached from the manager before the cache lets go of them.
 */
#include "am_imagemanager.h"
#include "am_exception.h"
#include "am_imagecodec_jpeg.h"
#include "am_imagecodec_png.h"
#include "am_imagecodec_tga.h"
#include "am_lowercase.h"

#include <memory>

namespace AM {

ImageManager::ImageManager() {
    registerCodec("png", new ImageCodecPNG);
    registerCodec("jpg", new ImageCodecJPEG);
    registerCodec("tga", new ImageCodecTGA);
}

ImageManager::~ImageManager() {
    for (auto& entry : mImageCodecs)
        delete entry.second;
    mImageCodecs.clear();
    empty();
}

// Takes ownership of codec. A codec already registered for the extension is deleted, unless it is
// the same pointer, which would otherwise be left dangling in the map.
void ImageManager::registerCodec(const std::string& extension, ImageCodec* codec) {
    ImageCodec*& slot = mImageCodecs[extension];
    if (slot != codec)
        delete slot;
    slot = codec;
}

// Gives the text after the last dot: "a.b.PNG" gives "PNG", and a name without a dot gives an
// empty string.
std::string ImageManager::getExtension(const std::string& name) const {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return name.substr(dot + 1);
}

ImageCodec* ImageManager::findCodec(const std::string& name) const {
    auto found = mImageCodecs.find(lowerCase(getExtension(name)));
    return found == mImageCodecs.end() ? nullptr : found->second;
}

Image ImageManager::getImage(const std::string& id) const {
    auto found = mImageCache.find(id);
    return found == mImageCache.end() ? Image() : found->second;
}

// Compares the object as well as the id, since a private copy may bear the id of a different
// cached picture.
bool ImageManager::holds(const std::string& id, const ImageObject* object) const {
    auto found = mImageCache.find(id);
    return found != mImageCache.end() && found->second.getObject() == object;
}

Image ImageManager::loadImage(const std::string& id, File file, bool privateCopy) {
    if (!privateCopy) {
        // A cached picture is returned before the codec and the file are looked at, so file may be
        // null in that case.
        Image shared = getImage(id);
        if (!shared.isNull())
            return shared;
    }
    ImageCodec* codec = findCodec(id);
    if (!codec)
        throw Exception("AM::ImageManager::loadImage, No decoder found for %s", id.c_str());
    if (file.isNull())
        throw Exception("AM::loadImage, File not found (%s)", id.c_str());

    // Held by unique_ptr while decoding, so a decoder that throws leaves nothing behind.
    std::unique_ptr<ImageObject> object(new ImageObject(0, 0, nullptr, privateCopy ? nullptr : this, id));
    // A negative length becomes 0 rather than a huge unsigned number.
    const unsigned int length = file->length > 0 ? static_cast<unsigned int>(file->length) : 0u;
    try {
        codec->decodeImage(file->data, length, *object);
    } catch (const Exception& error) {
        // The codec knows what is wrong, not which of the demo's pictures it is.
        throw Exception("'%s': %s", id.c_str(), error.what());
    }

    Image image(object.release());
    // Reached only after a successful decode, so a failed picture is not cached and can be
    // requested again.
    if (!privateCopy)
        mImageCache[id] = image;
    return image;
}

int ImageManager::removeImage(const std::string& id) {
    auto found = mImageCache.find(id);
    if (found == mImageCache.end())
        throw Exception("AM::ImageManager::removeImage, Image %s not found!", id.c_str());
    // Taken out of the map before the reference goes, so that releasing it never
    // meets a half-erased entry.
    Image last = found->second;
    mImageCache.erase(found);
    last.getObject()->setManager(nullptr);
    return 0;
}

void ImageManager::empty() {
    // Pictures still held elsewhere must not keep a pointer to this manager.
    for (auto& entry : mImageCache)
        entry.second->setManager(nullptr);
    ImageCache held;
    // The swap leaves the member map empty before held drops its references at the end of the
    // function.
    held.swap(mImageCache);
}

File ImageManager::encodeImage(const std::string& filename, Image& image) {
    ImageCodec* codec = findCodec(filename);
    // An unknown extension, a codec that cannot write and a failed encoding all give a null File,
    // not an exception.
    if (!codec || !codec->canWrite())
        return File();
    ImageObject& picture = *image;
    unsigned char* data = nullptr;
    size_t length = 0;
    if (!codec->encodeImage(&data, &length, picture))
        return File();
    FileStructure* structure = new FileStructure;
    structure->filename = filename;
    structure->length = static_cast<long>(length);
    structure->data = data;
    return File(structure);
}

} // namespace AM
