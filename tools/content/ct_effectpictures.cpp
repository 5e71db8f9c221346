#include "ct_effectpictures.h"

#include "ct_glowpictures.h"
#include "ct_pictures.h"

namespace Content {
namespace {

Bytes overlayPng(AM::ImageManager& images) {
    AM::Image overlay = makeOverlay(512);
    return encodePng(images, overlay);
}

Bytes sunPng(AM::ImageManager& images) {
    AM::Image sun = makeSunSprite(128);
    return encodePng(images, sun);
}

Bytes envPng(AM::ImageManager& images) {
    AM::Image environment = makeMetalEnvironment(256);
    return encodePng(images, environment);
}

} // namespace

const std::vector<PictureFile>& effectPictures() {
    static const std::vector<PictureFile> pictures = {
        {"overlay.png", overlayPng},
        {"sun.png", sunPng},
        {"env.png", envPng},
    };
    return pictures;
}

bool makeEffectPictures(AM::ImageManager& images, std::vector<ZipEntry>& out, std::string& error) {
    for (const PictureFile& picture : effectPictures()) {
        Bytes bytes = picture.make(images);
        if (bytes.empty()) {
            error = std::string("cannot make '") + picture.name + "'";
            return false;
        }
        out.push_back(ZipEntry{picture.name, std::move(bytes)});
    }
    return true;
}

} // namespace Content
