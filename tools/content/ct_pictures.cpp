#include "ct_pictures.h"

#include <algorithm>
#include <cmath>

namespace Content {
namespace {

float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Opacity of the overlay at (u, v) in [-1, 1]: a soft round vignette towards the
// corners and a thin dark rule inset from the border, like a lens frame.
float overlayAlpha(float u, float v) {
    float vignette = smoothstep(0.55f, 1.45f, std::sqrt(u * u + v * v)) * 0.85f;
    float edge = std::max(std::fabs(u), std::fabs(v));
    float rule = edge > 0.955f && edge < 0.965f ? 0.9f : 0.0f;
    float border = smoothstep(0.975f, 0.995f, edge);
    return std::max({vignette, rule, border});
}

} // namespace

AM::Image makeOverlay(int size) {
    AM::ImageObject* object = new AM::ImageObject();
    object->resize(size, size);
    unsigned char* p = object->getWriteData();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size * 2.0f - 1.0f;
            float v = (y + 0.5f) / size * 2.0f - 1.0f;
            float a = overlayAlpha(u, v);
            unsigned char* px = p + (static_cast<size_t>(y) * size + x) * 4;
            px[0] = 8;  // a faint cold tint in the dark
            px[1] = 2;
            px[2] = 0;
            px[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    }
    return AM::Image(object);
}

std::vector<unsigned char> encodePng(AM::ImageManager& images, AM::Image& picture) {
    AM::File file = images.encodeImage("picture.png", picture);
    if (file.isNull()) return {};
    return std::vector<unsigned char>(file->data, file->data + file->length);
}

} // namespace Content
