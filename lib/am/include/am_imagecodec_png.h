#ifndef AM_IMAGECODEC_PNG_H
#define AM_IMAGECODEC_PNG_H

#include "am_imagecodec.h"

namespace AM {

// PNG files of 8-bit RGB or RGBA; writes 8-bit RGBA.
class ImageCodecPNG : public ImageCodec {
public:
    void decodeImage(const unsigned char* data, unsigned int length, ImageObject& image) override;
    bool encodeImage(unsigned char** data, size_t* length, ImageObject& image) override;
    std::string getFormatString() const override { return "png"; }
    bool canWrite() const override { return true; }
};

} // namespace AM

#endif
