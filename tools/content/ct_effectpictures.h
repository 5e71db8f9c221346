#pragma once
// The pictures the demo's effects load, by the names the effects ask for, as
// the file bytes the stage packs into its read-only archive.
#include "ct_zippacker.h"

#include "am.h"

#include <string>
#include <vector>

namespace Content {

using Bytes = std::vector<unsigned char>;

// One picture file: its name and the maker of its bytes (empty on failure).
struct PictureFile {
    const char* name;
    Bytes (*make)(AM::ImageManager& images);
};

// Every effect picture, in a fixed order.
const std::vector<PictureFile>& effectPictures();

// Makes them all; false with a reason naming the picture that failed.
bool makeEffectPictures(AM::ImageManager& images, std::vector<ZipEntry>& out, std::string& error);

} // namespace Content
