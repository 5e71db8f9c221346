#ifndef AM_IMAGECODEC_JPEG_H
#define AM_IMAGECODEC_JPEG_H

#include "am_imagecodec.h"

namespace AM {

// Baseline and progressive JPEG files, colour or grey, read as opaque colour.
class ImageCodecJPEG : public ImageCodec {
public:
    void decodeImage(const unsigned char* data, unsigned int length, ImageObject& image) override;
    std::string getFormatString() const override { return "jpg"; }
};

} // namespace AM

#endif
