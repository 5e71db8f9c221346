#ifndef AM_IMAGECODEC_TGA_H
#define AM_IMAGECODEC_TGA_H

#include "am_imagecodec.h"

namespace AM {

// Registered so that .tga names get a clear refusal.
class ImageCodecTGA : public ImageCodec {
public:
    void decodeImage(const unsigned char* data, unsigned int length, ImageObject& image) override;
    std::string getFormatString() const override { return "tga"; }
};

} // namespace AM

#endif
