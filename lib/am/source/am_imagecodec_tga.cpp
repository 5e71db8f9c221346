/*
 * Refuses every TGA picture by throwing, whatever bytes it is given.
 */
#include "am_imagecodec_tga.h"
#include "am_exception.h"

namespace AM {

void ImageCodecTGA::decodeImage(const unsigned char*, unsigned int, ImageObject&) {
    throw Exception("[AM::ImageCodec] TGA-reader is not done yet!");
}

} // namespace AM
