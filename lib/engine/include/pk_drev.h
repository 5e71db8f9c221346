#ifndef PK_DREV_H
#define PK_DREV_H

#include "pk_materialmanager.h"
#include "pk_rendermanager.h"
#include "pk_submeshmanager.h"
#include "pk_texturemanager.h"

#include "mb_aabbpointsf.h"
#include "mb_frustum.h"
#include "mb_matrix4x4col.h"

#include <string>
#include <vector>

namespace AM {
class ArchiveManager;
}
namespace Xml {
class IteratorConst;
}
namespace y3d {
class Manager;
class SceneNode;
} // namespace y3d

namespace Pelkar {

class Camera;
class Mesh;

namespace Drev {

class Light;
class Node;

// The scene player: one engine loads one scene from a scene description, then
// animates it to any time and draws it with its active camera.
class Engine {
public:
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 2000.0f;
    static constexpr float kAspect = 4.0f / 3.0f;
    static const int kMaxLights = 8;

    // Needs a current GL context with buffer objects.
    Engine();
    // The same with the extension list given (null counts as none).
    explicit Engine(const char* extensions);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Frees the GPU buffers and textures: the GL context must still exist.
    ~Engine();

    // Called once. Errors leave what was built in the engine for the destructor;
    // an error that the scene file's data raises names the scene file.
    void load(AM::ArchiveManager& archives, const std::string& description);
    void loadNode(Node* parent, y3d::SceneNode* node, y3d::Manager* file, bool staticSoFar);
    Mesh* loadMesh(const std::string& name, y3d::Manager* file);
    Material* loadMaterial(const std::string& name, const y3d::Manager* file);

    void updateKeyframing(float time);
    void draw();
    // The sorted jobs of the nodes the active camera sees, without a GL call.
    void collectJobs();
    void renderNode(Node* node, const MathBase::Matrix4x4Col& view);

    Camera* getCamera(const std::string& name) const;
    // Leaves the active camera as it was when no camera has the name, and when
    // the named camera's tracks can reach no view (Pelkar::Exception naming it).
    void setActiveCamera(const std::string& name);
    Camera* getActiveCamera() const { return activeCamera; }
    // The first node of that name, in pre-order; null when none has it.
    Node* findNode(const std::string& name) const;

    static Xml::IteratorConst findXmlIterator(Xml::IteratorConst& parent, const std::string& element,
                                              const std::string& name);
    // The texture path with the "/" a non-empty one needs at its end.
    static std::string normaliseTexturePath(const std::string& path);
    // Whether a sphere lies wholly outside one of the frustum's planes.
    static bool isCulled(const MathBase::Frustum& frustum, const MathBase::Vector3f& center, float radius);

    std::string texturePath;
    AM::ArchiveManager* archiveManager;
    Camera* activeCamera;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Node*> nodes;
    std::vector<Node*> dynamicNodes;
    RenderManager renderManager;
    std::vector<Mesh*> meshes;
    SubmeshManager submeshManager;
    MaterialManager materialManager;
    TextureManager textureManager;

private:
    void loadScene(const std::string& description);
    void addNode(Node* parent, Node* node, const y3d::SceneNode& source, bool staticSoFar,
                 y3d::Manager* file);
    // Checks the camera's tracks, then plays with it, at the engine's near and
    // far planes and aspect.
    void makeActive(Camera* camera);
    void activateLights() const;
    void forgetArchives();
};

// Eight corners of the box as GL points; a debugging aid.
void drawBox(const MathBase::AABBpointsf& box);

} // namespace Drev
} // namespace Pelkar

#endif
