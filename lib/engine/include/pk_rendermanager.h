#ifndef PK_RENDERMANAGER_H
#define PK_RENDERMANAGER_H

#include "mb_matrix4x4col.h"

#include <vector>

namespace Pelkar {

class Material;
class Submesh;

// The draw jobs of one frame, sorted so that jobs sharing buffers and textures
// follow one another, and drawn changing only what differs from the job before.
class RenderManager {
public:
    struct Job {
        Job() : submesh(nullptr), material(nullptr), flags(0) {}
        // By vertex buffer, index buffer, then texture name.
        bool operator<(const Job& other) const;

        const Submesh* submesh;
        const Material* material;
        MathBase::Matrix4x4Col matrix;
        int flags; // bit 0: mirrored geometry, front faces clockwise
    };

    static const unsigned int kFlipped = 1;
    static const size_t kReservedJobs = 100;

    RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void add(const Submesh* submesh, const Material* material, const MathBase::Matrix4x4Col& matrix,
             unsigned int flags);
    // Keeps the capacity, so a frame of up to 100 jobs allocates nothing.
    void clear();
    void sort();
    void render() const;

    std::vector<Job> mJobs;
};

} // namespace Pelkar

#endif
