// Loads arbitrary bytes as a scene file and writes back what loaded: no input
// may crash, hang, overrun or leak, and what the writer produces must load again.
#include "y3d_exception.h"
#include "y3d_manager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loaders report unknown chunks on standard output; the fuzzer's own
    // reports go to standard error.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    y3d::Manager manager;
    try {
        manager.load(data, static_cast<int>(size));
    } catch (const y3d::Exception&) {
        return 0;
    }
    const std::vector<unsigned char> written = manager.write();
    y3d::Manager again;
    try {
        again.load(written.data(), static_cast<int>(written.size()));
    } catch (const y3d::Exception& e) {
        std::fprintf(stderr, "a written file does not load: %s\n", e.what());
        std::abort();
    }
    if (again.mMeshes.size() != manager.mMeshes.size() || again.mScenes.size() != manager.mScenes.size() ||
        again.mMaterials.size() != manager.mMaterials.size() ||
        again.mImages.size() != manager.mImages.size()) {
        std::fprintf(stderr, "a written file loads into other objects\n");
        std::abort();
    }
    return 0;
}
