// scenemaker <folder>: authors the demo's two 3D scenes in code and writes, for
// each, its description, its scene file and its pictures into folder.
#include "sc_scene.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenemaker <folder>\n");
        return 2;
    }
    Scenes::SceneOutput avgrund, katedral;
    Scenes::buildAvgrund(avgrund);
    Scenes::buildKatedral(katedral);
    std::string error;
    for (const Scenes::SceneOutput* scene : {&avgrund, &katedral}) {
        if (!Scenes::writeScene(*scene, argv[1], error)) {
            std::fprintf(stderr, "scenemaker: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
