/*
 * Assembles a scene's materials and pictures and writes the finished set of files to a folder.
 * addPicture and addMaterial fill the scene in memory; writeScene then writes the description, the
 * scene file and the encoded pictures in that order, stopping at the first failure. outputFiles
 * lists the same names without writing anything.
 */
#include "sc_scene.h"

#include "y3d_image.h"
#include "y3d_material.h"

#include "am.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Scenes {
namespace {

// Writes beside the target and renames at the end, so a failed write leaves an existing file at
// path as it was.
bool writeSafely(const std::string& path, const unsigned char* data, size_t size, std::string& error) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot open '" + temporary + "'";
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Closes even after a short write, and checks the result because buffered data may fail only
    // when flushed here.
    const bool closed = std::fclose(file) == 0;
    // The rename is tried only if both steps above succeeded.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

std::string SceneOutput::descriptionText() const {
    return "<?xml version=\"1.0\"?>\n<drev>\n  <scene filename=\"" + sceneFileName +
           "\" texturepath=\"\" name=\"" + sceneName + "\"/>\n</drev>\n";
}

// The one fileName goes into the image entry and the list of files to write, so the scene file
// refers to the name the picture gets on disk.
void SceneOutput::addPicture(const std::string& imageName, const std::string& fileName,
                             const AM::Image& picture) {
    file.addImage(imageName, fileName);
    pictures.push_back({fileName, picture});
}

// Only the diffuse attribute carries the texture; s.image should be an imageName given to
// addPicture. Hardness is a single number, stored in the first component of a colour.
y3d::Material* addMaterial(y3d::Manager& file, const std::string& name, const Surface& s) {
    y3d::Material* material = file.addMaterial(name);
    y3d::Material::Attribute* diffuse = material->addAttribute(
        "diffuse", y3d::Color4f(s.diffuse[0], s.diffuse[1], s.diffuse[2], s.diffuse[3]));
    if (s.image)
        diffuse->addTexture(name + " texture", s.image);
    material->addAttribute("ambient", y3d::Color4f(s.ambient[0], s.ambient[1], s.ambient[2], s.ambient[3]));
    material->addAttribute("specular",
                           y3d::Color4f(s.specular[0], s.specular[1], s.specular[2], s.specular[3]));
    material->addAttribute("emissive",
                           y3d::Color4f(s.emissive[0], s.emissive[1], s.emissive[2], s.emissive[3]));
    material->addAttribute("hardness", y3d::Color4f(s.hardness, 0.0f, 0.0f, 0.0f));
    material->mShadeless = s.shadeless;
    return material;
}

// Must follow writeScene: a file added there needs its name here too.
std::vector<std::string> outputFiles(const SceneOutput& scene) {
    std::vector<std::string> names = {scene.descriptionName, scene.sceneFileName};
    for (const auto& picture : scene.pictures)
        names.push_back(picture.first);
    return names;
}

// Files written before a failure stay in place; nothing is rolled back.
bool writeScene(const SceneOutput& scene, const std::string& folder, std::string& error) {
    // "out" becomes "out/", while an empty folder stays empty, so the names remain relative to the
    // working directory instead of starting at the root.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string description = scene.descriptionText();
    if (!writeSafely(prefix + scene.descriptionName,
                     reinterpret_cast<const unsigned char*>(description.data()), description.size(), error))
        return false;
    if (!scene.file.save(prefix + scene.sceneFileName)) {
        error = "cannot write '" + prefix + scene.sceneFileName + "'";
        return false;
    }
    AM::ImageManager images;
    for (const auto& picture : scene.pictures) {
        AM::Image image = picture.second;
        // Pictures are encoded one at a time, just before writing, so an encoding error shows up
        // only after the description and scene file are written.
        AM::File encoded = images.encodeImage(picture.first, image);
        if (encoded.isNull()) {
            error = "cannot encode '" + picture.first + "'";
            return false;
        }
        if (!writeSafely(prefix + picture.first, encoded->data, static_cast<size_t>(encoded->length), error))
            return false;
    }
    return true;
}

} // namespace Scenes
