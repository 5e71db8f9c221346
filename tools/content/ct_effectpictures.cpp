#include "ct_effectpictures.h"

#include "ct_ballbg.h"
#include "ct_havrune.h"
#include "ct_glowpictures.h"
#include "ct_pictures.h"
#include "ct_textpictures.h"

namespace Content {
namespace {

Bytes overlayPng(AM::ImageManager& images) {
    AM::Image overlay = makeOverlay(512);
    return encodePng(images, overlay);
}

// An empty picture is a maker that failed (and said why): no bytes.
Bytes pngOf(AM::ImageManager& images, AM::Image picture) {
    return picture.isNull() ? Bytes() : encodePng(images, picture);
}

// 2048 x 32: glyph cells of 20 pixels, about as many texels as the loading
// screen's glyphs cover pixels, since the texture is not sampled through mipmaps.
Bytes glyphStripPng(AM::ImageManager& images) {
    return pngOf(images, makeGlyphStrip(2048, 32));
}
Bytes greetsPng(AM::ImageManager& images) {
    return pngOf(images, makeGreetsPicture());
}
Bytes havrunePng(AM::ImageManager& images) {
    return pngOf(images, makeHavrune(2048));
}
Bytes ghostLogoPng(AM::ImageManager& images) {
    return pngOf(images, makeGhostLogo());
}
Bytes logoPng(AM::ImageManager& images) {
    return pngOf(images, makeLogo());
}
Bytes sunPng(AM::ImageManager& images) {
    return pngOf(images, makeSunSprite(128));
}
Bytes envPng(AM::ImageManager& images) {
    return pngOf(images, makeMetalEnvironment(256));
}

} // namespace

const std::vector<PictureFile>& effectPictures() {
    static const std::vector<PictureFile> pictures = {
        {"overlay.png", overlayPng},
        {"font.png", glyphStripPng},
        {"greets.png", greetsPng},
        {"havrune.png", havrunePng},
        {"yelvaran_ghost.png", ghostLogoPng},
        {"yelvaran.png", logoPng},
        {"ballbg.jpg", ballBackgroundJpeg},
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
