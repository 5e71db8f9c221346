/*
 * Gathers draw jobs, sorts them so that those sharing buffers and textures stand together, and
 * draws them while switching winding and material only where they change. A frame goes through
 * clear, add, sort and render in that order. Jobs hold bare pointers, so their submeshes and
 * materials have to stay alive and in place until render is done.
 */
#include "pk_rendermanager.h"

#include "pk_assert.h"
#include "pk_bufferarb.h"
#include "pk_glextensions.h"
#include "pk_material.h"
#include "pk_submesh.h"

#include <algorithm>

namespace Pelkar {
namespace {

const char* const kSource = "pk_rendermanager";

// Jobs without a material or texture share the key 0 and so end up side by side within a buffer
// group.
int sortableTexture(const Material* material) {
    return material == nullptr || material->texture.isNull() ? 0 : material->texture.getSortableID();
}

// A missing index buffer comes first, as the null address did.
unsigned long long serialOf(const BufferARB* buffer) {
    return buffer == nullptr ? 0 : buffer->serial;
}

} // namespace

// Orders by vertex buffer, then index buffer, then texture. Jobs equal in all three compare as
// equivalent even if their materials differ, and std::sort may leave those in either order.
bool RenderManager::Job::operator<(const Job& other) const {
    if (submesh != other.submesh) {
        const unsigned long long mine = serialOf(submesh->vertexBuffer);
        const unsigned long long theirs = serialOf(other.submesh->vertexBuffer);
        if (mine != theirs)
            return mine < theirs;
        const unsigned long long myIndices = serialOf(submesh->indexBuffer);
        const unsigned long long theirIndices = serialOf(other.submesh->indexBuffer);
        if (myIndices != theirIndices)
            return myIndices < theirIndices;
    }
    if (material == other.material)
        return false;
    return sortableTexture(material) < sortableTexture(other.material);
}

RenderManager::RenderManager() {
    // clear keeps the capacity, so the memory reserved here is used again from frame to frame.
    mJobs.reserve(kReservedJobs);
}

void RenderManager::add(const Submesh* submesh, const Material* material,
                        const MathBase::Matrix4x4Col& matrix, unsigned int flags) {
    Job job;
    job.submesh = submesh;
    job.material = material;
    job.matrix = matrix;
    job.flags = static_cast<int>(flags);
    mJobs.push_back(job);
}

void RenderManager::clear() {
    mJobs.clear();
    PK_ASSERT_TEXT(mJobs.capacity() != 0, "mJobs.capacity()!=0");
}

void RenderManager::sort() {
    std::sort(mJobs.begin(), mJobs.end());
}

// Sets a known starting state first, because the loop below only issues changes against it. The
// modelview matrix mode has to be current, as each job loads its own matrix.
void RenderManager::render() const {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    PK_GL_CHECK(kSource, "glColor4f(1,1,1,1)");
    glDisable(GL_LIGHTING);
    PK_GL_CHECK(kSource, "glDisable(GL_LIGHTING)");
    const float zero = 0.0f;
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, zero);
    PK_GL_CHECK(kSource, "glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, zero)");
    glEnable(GL_CULL_FACE);
    PK_GL_CHECK(kSource, "glEnable(GL_CULL_FACE)");
    glFrontFace(GL_CCW);
    PK_GL_CHECK(kSource, "glFrontFace(GL_CCW)");
    glCullFace(GL_BACK);
    PK_GL_CHECK(kSource, "glCullFace(GL_BACK)");
    glDisable(GL_BLEND);
    PK_GL_CHECK(kSource, "glDisable(GL_BLEND)");
    glDisable(GL_TEXTURE_2D);
    PK_GL_CHECK(kSource, "glDisable(GL_TEXTURE_2D)");

    // Mirrors the glFrontFace(GL_CCW) set above; the two have to agree, or the first flipped job
    // would be drawn with the wrong winding.
    bool clockwise = false;
    const Material* previousMaterial = nullptr;
    const Submesh* previousSubmesh = nullptr;
    for (const Job& dj : mJobs) {
        // A mirrored matrix reverses the winding on screen, so back-face culling would drop the
        // visible side unless the front face is switched too.
        const bool flipped = (dj.flags & kFlipped) != 0;
        if (flipped != clockwise) {
            if (flipped) {
                glFrontFace(GL_CW);
                PK_GL_CHECK(kSource, "glFrontFace(GL_CW)");
            } else {
                glFrontFace(GL_CCW);
                PK_GL_CHECK(kSource, "glFrontFace(GL_CCW)");
            }
            clockwise = flipped;
        }
        if (dj.material != previousMaterial) {
            dj.material->activate(previousMaterial);
            previousMaterial = dj.material;
        }
        // The job's matrix already contains the view, so it replaces the current one instead of
        // being multiplied onto it.
        glLoadMatrixf(dj.matrix.m);
        PK_GL_CHECK(kSource, "glLoadMatrixf((GLfloat*)&dj.matrix)");
        // The submesh is told which one was drawn before it, null for the first job.
        dj.submesh->render(previousSubmesh);
        previousSubmesh = dj.submesh;
    }
}

} // namespace Pelkar
