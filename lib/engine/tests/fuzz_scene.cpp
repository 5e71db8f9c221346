// Plays arbitrary bytes as a scene file through the scene player's loader,
// animation and culling: no input may crash, hang, overrun, leak or stop at an
// assertion. Without a GL context the buffer calls do nothing, which is all the
// loader needs of them here.
#include "pk_camera.h"
#include "pk_drev.h"
#include "pk_exception.h"

#include "am.h"
#include "y3d.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The scene-file reader reports unknown chunks on standard output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    y3d::Manager file;
    try {
        file.load(data, static_cast<int>(size));
    } catch (const y3d::Exception&) {
        return 0;
    }
    if (file.mScenes.empty())
        return 0;
    AM::ArchiveManager archives; // holds no pictures: every texture fails to load
    Pelkar::Drev::Engine engine("GL_ARB_vertex_buffer_object");
    engine.textureManager.setArchiveManager(&archives);
    try {
        for (const y3d::Material* material : file.mMaterials)
            engine.loadMaterial(material->mName, &file);
        engine.loadNode(nullptr, file.mScenes.front(), &file, true);
        if (!engine.cameras.empty())
            engine.setActiveCamera(engine.cameras.front()->name);
        for (float time : {0.0f, 0.25f, 7.5f, -3.0f, 1e6f}) {
            engine.updateKeyframing(time);
            engine.collectJobs();
        }
    } catch (const Pelkar::Exception&) {
    } catch (const AM::Exception&) {
    } catch (const y3d::Exception&) {
    }
    engine.textureManager.setArchiveManager(nullptr);
    return 0;
}
