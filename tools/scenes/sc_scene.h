#ifndef SC_SCENE_H
#define SC_SCENE_H

#include "y3d_manager.h"

#include "am_image.h"

#include <string>
#include <utility>
#include <vector>

namespace y3d {
class Material;
}

namespace Scenes {

// One scene as the player reads it: its description, its scene file and the
// pictures its materials name.
struct SceneOutput {
    std::string descriptionName; // "avgrund.xml"
    std::string sceneFileName;   // "avgrund.y3d"
    std::string sceneName;       // the scene the description picks
    y3d::Manager file;
    std::vector<std::pair<std::string, AM::Image>> pictures; // file name, picture

    // The description text naming the scene file and scene, pictures beside it.
    std::string descriptionText() const;
    // A picture under fileName and the image entry that textures name.
    void addPicture(const std::string& imageName, const std::string& fileName, const AM::Image& picture);
};

struct Surface {
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
    float hardness;
    bool shadeless;
    const char* image; // null: untextured
};

// A material of the given colours, textured by the named image when it has one.
y3d::Material* addMaterial(y3d::Manager& file, const std::string& name, const Surface& surface);

void buildAvgrund(SceneOutput& out);
void buildKatedral(SceneOutput& out);

// Writes the description, the scene file and the pictures into folder, each
// through a temporary file; false with error set when one cannot be written.
bool writeScene(const SceneOutput& scene, const std::string& folder, std::string& error);
// The names writeScene makes, description first.
std::vector<std::string> outputFiles(const SceneOutput& scene);

} // namespace Scenes

#endif
