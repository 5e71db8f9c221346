#ifndef AM_IMAGECODEC_H
#define AM_IMAGECODEC_H

#include "am_image.h"

#include <cstddef>
#include <string>

namespace AM {

// One picture file format. decodeImage fills the picture or throws AM::Exception;
// encodeImage hands back a new[] array and its length.
class ImageCodec {
public:
    ImageCodec() = default;
    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;
    virtual ~ImageCodec() = default;
    virtual void decodeImage(const unsigned char* data, unsigned int length, ImageObject& image) = 0;
    virtual bool encodeImage(unsigned char** /*data*/, size_t* /*length*/, ImageObject& /*image*/) {
        return false;
    }
    virtual std::string getFormatString() const = 0;
    virtual bool canWrite() const { return false; }
};

} // namespace AM

#endif
