// Feeds arbitrary bytes to the picture registry: PNG when they carry the PNG
// signature, JPEG otherwise. Any outcome but an AM::Exception or a picture is a fault.
#include "am.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = size >= 8 && memcmp(data, kPng, 8) == 0;
    const std::string name = png ? "fuzz.png" : "fuzz.jpg";
    AM::File file = AM::makeFile(name, data, size);
    AM::ImageManager registry;
    try {
        AM::Image image = registry.loadImage(name, file, false);
        const size_t bytes =
            static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight()) * 4;
        volatile unsigned sum = 0;
        for (size_t i = 0; i < bytes; i += 4093)
            sum += image->getData()[i];
        (void)sum;
    } catch (const AM::Exception&) {
    }
    return 0;
}
