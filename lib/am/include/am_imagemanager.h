#ifndef AM_IMAGEMANAGER_H
#define AM_IMAGEMANAGER_H

#include "am_file.h"
#include "am_image.h"
#include "am_imagecodec.h"

#include <map>
#include <string>

namespace AM {

// The picture registry: decodes pictures with the codec their extension names and
// shares each one by file name while anyone outside the registry holds it.
class ImageManager {
public:
    typedef std::map<std::string, Image> ImageCache;
    typedef std::map<std::string, ImageCodec*> ImageCodecMap;

    ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;
    ~ImageManager();

    std::string getExtension(const std::string& name) const;
    Image getImage(const std::string& id) const;
    Image loadImage(const std::string& id, File file, bool privateCopy);
    int removeImage(const std::string& id);
    void empty();
    File encodeImage(const std::string& filename, Image& image);

    // Replaces (or adds) the codec for a lower-case extension; the registry owns it.
    void registerCodec(const std::string& extension, ImageCodec* codec);
    // True when `object` is the registry's picture for `id`.
    bool holds(const std::string& id, const ImageObject* object) const;
    size_t size() const { return mImageCache.size(); }

private:
    ImageCodec* findCodec(const std::string& name) const;

    ImageCache mImageCache;
    ImageCodecMap mImageCodecs;
};

} // namespace AM

#endif
