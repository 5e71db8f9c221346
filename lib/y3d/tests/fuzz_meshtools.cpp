// Runs every mesh tool over the meshes of arbitrary scene-file bytes: no input
// may crash, overrun or leak; file data the tools cannot use must throw
// y3d::Exception, and a reordering that succeeds must number the vertices in
// order of first use.
#include "y3d_exception.h"
#include "y3d_manager.h"
#include "y3d_mesh.h"
#include "y3d_submesh.h"
#include "ytd_utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void compile(const y3d::Submesh* sub) {
    const unsigned int mask = ytd::Utils::getFormat(sub) & ytd::Utils::kInterleavable;
    const ytd::Utils::IndexList* remaps[] = {nullptr, sub->mIndices};
    for (const ytd::Utils::IndexList* remap : remaps) {
        std::vector<unsigned char> bytes(ytd::Utils::getVertexBufferSize(sub, mask, remap));
        try {
            ytd::Utils::compileVertexBuffer(bytes.data(), sub, mask, remap, 0);
        } catch (const y3d::Exception&) {
        }
    }
    std::vector<unsigned char> bytes(ytd::Utils::getIndexBufferSize(sub, 32) + 1);
    try {
        ytd::Utils::compileIndexBuffer(bytes.data(), sub, 32, 0, 0);
    } catch (const y3d::Exception&) {
    }
}

void expectFirstUse(const y3d::Submesh* sub) {
    if (!sub->mIndices)
        return;
    std::uint32_t next = 0;
    for (const y3d::Index& index : *sub->mIndices) {
        if (index.mIndex > next) {
            std::fprintf(stderr, "index %u before %u was used\n", index.mIndex, next);
            std::abort();
        }
        if (index.mIndex == next)
            ++next;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loaders report unknown chunks on standard output.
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
    for (y3d::Mesh* mesh : manager.mMeshes) {
        for (y3d::Submesh* sub : mesh->mSubmeshes)
            compile(sub);
        try {
            ytd::Utils::updateBoundingBoxes(mesh, true);
        } catch (const y3d::Exception&) {
        }
        for (y3d::Submesh* sub : mesh->mSubmeshes) {
            try {
                ytd::Utils::optimizeSubmesh(sub, 16);
                expectFirstUse(sub);
            } catch (const y3d::Exception&) {
            }
            compile(sub);
        }
    }
    return 0;
}
