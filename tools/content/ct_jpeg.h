#pragma once
// JPEG bytes of a picture, through libjpeg's compressor: the asset manager only
// decodes JPEG, and the content tool makes the demo's JPEG pictures with this.
#include "am.h"

#include <string>
#include <vector>

namespace Content {

// Baseline JPEG of the picture's colour (alpha dropped) at the quality (1 to
// 100); empty with the compressor's message in `error` when it fails.
std::vector<unsigned char> encodeJpeg(const AM::Image& picture, int quality, std::string& error);

} // namespace Content
