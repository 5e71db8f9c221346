#include "pk_drev.h"

#include "pk_camera.h"
#include "pk_debug.h"
#include "pk_drevlight.h"
#include "pk_exception.h"
#include "pk_glextensions.h"
#include "pk_mesh.h"
#include "pk_node.h"

#include "am.h"
#include "xml.h"
#include "y3d.h"

#include <cstdio>
#include <memory>

namespace Pelkar {
namespace Drev {
namespace {

const char* const kSource = "pk_drev";

// Needs a current OpenGL context, because glGetString answers for that context.
const char* extensionString() {
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

// A file's trees nested past the loader's depth are cut there, to spare the
// stack; the user is told once, by the file's name.
void reportTreeCuts(const std::string& filename, const y3d::TreeCuts& cuts) {
    if (!cuts.any())
        return;
    const char* what = !cuts.bones ? "scene nodes" : !cuts.nodes ? "bones" : "scene nodes and bones";
    std::printf("[Pelkar] The scene file '%s' nests %s deeper than %d levels: the deeper ones are left out\n",
                filename.c_str(), what, y3d::kMaxTreeDepth);
}

// Runs build and puts the scene file's name in front of what its data made
// fail below, keeping the error's type: the meshes, materials and pictures
// that fail know their own names, not the file's.
template <class Build> void namingTheFile(const std::string& filename, Build build) {
    try {
        build();
    } catch (const Exception& error) {
        throw Exception("'%s': %s", filename.c_str(), error.what());
    } catch (const y3d::Exception& error) {
        throw y3d::Exception("'%s': %s", filename.c_str(), error.what());
    } catch (const AM::Exception& error) {
        throw AM::Exception("'%s': %s", filename.c_str(), error.what());
    }
}

// The scene-file objects of one load, freed however the load ends.
struct LoadState {
    std::unique_ptr<y3d::Manager> file;
};

} // namespace

Engine::Engine() : Engine(extensionString()) {}

// A null list counts as holding no extension, so it ends in the exception below just as a list
// without buffer objects does.
Engine::Engine(const char* extensions)
    : texturePath(), archiveManager(nullptr), activeCamera(nullptr), textureManager(nullptr) {
    DEBUG_STRING("Engine");
    DEBUG_STRING("Graphic card has following extensions={%s}", extensions ? extensions : "");
    if (!GLExt::hasExtension(extensions, "GL_ARB_vertex_buffer_object"))
        throw Exception("Your graphic card does not support vertex buffer objects!");
}

Engine::~Engine() {
    DEBUG_STRING("~Engine");
    for (Camera* camera : cameras)
        delete camera;
    for (Light* light : lights)
        delete light;
    // dynamicNodes repeats pointers that nodes already holds, so deleting through it as well would
    // free them twice.
    for (Node* node : nodes)
        delete node;
    for (Mesh* mesh : meshes)
        delete mesh;
    materialManager.clear();
    cameras.clear();
    lights.clear();
    nodes.clear();
    dynamicNodes.clear();
    meshes.clear();
    activeCamera = nullptr;
}

// Lets a file name be appended directly: "textures" becomes "textures/", while "textures/" is
// unchanged. An empty path stays empty, since a lone slash would turn relative names into absolute
// ones.
std::string Engine::normaliseTexturePath(const std::string& path) {
    if (!path.empty() && path.back() != '/')
        return path + "/";
    return path;
}

void Engine::forgetArchives() {
    archiveManager = nullptr;
    textureManager.setArchiveManager(nullptr);
}

// The archives are borrowed for this call only, by the engine and the texture manager alike, so
// the caller may drop them afterwards.
void Engine::load(AM::ArchiveManager& archives, const std::string& description) {
    archiveManager = &archives;
    textureManager.setArchiveManager(&archives);
    try {
        loadScene(description);
    } catch (...) {
        // Both references go whatever failed: the engine must not keep the archives.
        forgetArchives();
        throw;
    }
    forgetArchives();
}

void Engine::loadScene(const std::string& description) {
    DEBUG_STRING("Drev::open; Loading '%s'", description.c_str());
    AM::File descriptionFile = archiveManager->readFile(description, -1);
    if (descriptionFile.isNull() && !archiveManager->getError().empty())
        throw Exception("The scene description '%s' could not be read: %s", description.c_str(),
                        archiveManager->getError().c_str());
    if (descriptionFile.isNull())
        throw Exception("The scene description '%s' could not be found!", description.c_str());

    Xml::XmlParser document;
    try {
        document.parse(reinterpret_cast<const char*>(descriptionFile->data),
                       static_cast<int>(descriptionFile->length));
    } catch (const Xml::XmlException& error) {
        // The reader knows the line, not the file.
        throw Xml::XmlException("'%s': %s", description.c_str(), error.what());
    }
    const Xml::XmlParser& constDocument = document;
    Xml::IteratorConst sceneElement = constDocument.createIterator("scene");
    if (!++sceneElement)
        throw Exception("No scene in %s!", description.c_str());
    const std::string filename = sceneElement->getValue("filename");
    texturePath = normaliseTexturePath(sceneElement->getValue("texturepath"));
    const std::string sceneName = sceneElement->getValue("name");

    AM::File sceneFile = archiveManager->readFile(filename, -1);
    if (sceneFile.isNull() && !archiveManager->getError().empty())
        throw Exception("The scene '%s' mentioned in '%s' could not be read: %s", filename.c_str(),
                        description.c_str(), archiveManager->getError().c_str());
    if (sceneFile.isNull())
        throw Exception("The scene '%s' mentioned in '%s' could not be found", filename.c_str(),
                        description.c_str());

    LoadState state;
    state.file.reset(new y3d::Manager());
    y3d::Manager* file = state.file.get();
    namingTheFile(filename, [&] { file->load(sceneFile->data, static_cast<int>(sceneFile->length)); });
    reportTreeCuts(filename, file->mTreeCuts);
    if (file->mScenes.empty())
        throw Exception("No scenes in '%s' mentioned from '%s'", filename.c_str(), description.c_str());
    y3d::Scene* scene = file->getScene(sceneName);
    if (scene == nullptr)
        scene = file->mScenes.front();

    namingTheFile(filename, [&] {
        for (const y3d::Material* material : file->mMaterials) {
            DEBUG_STRING("  [mat]: '%s'", material->mName.c_str());
            loadMaterial(material->mName, file);
        }
        loadNode(nullptr, scene, file, true);
        submeshManager.flush();
        DEBUG_STRING("  %d dynamic nodes", static_cast<int>(dynamicNodes.size()));

        if (!cameras.empty())
            makeActive(cameras.front());
    });
}

// Only the camera the scene plays with must make a view: no other is evaluated.
void Engine::makeActive(Camera* camera) {
    // Checked before anything is assigned, so that if this throws, the previously active camera
    // stays in use.
    camera->checkTracks();
    activeCamera = camera;
    camera->near = kNear;
    camera->far = kFar;
    camera->aspect = kAspect;
}

// Lists the node, links it to its parent and then loads its children. A node counts as static here
// only if its ancestors do too: a still child under a moving parent goes into dynamicNodes,
// because its world matrix has to follow the parent.
void Engine::addNode(Node* parent, Node* node, const y3d::SceneNode& source, bool staticSoFar,
                     y3d::Manager* file) {
    // The node is listed before its children are loaded, which puts parents ahead of children in
    // both nodes and dynamicNodes. updateKeyframing relies on that order.
    nodes.push_back(node);
    if (parent)
        parent->children.push_back(node);
    const bool staticHere = staticSoFar && node->isStatic;
    if (!staticHere)
        dynamicNodes.push_back(node);
    DEBUG_STRING("  object '%s' (%d children)", source.mName.c_str(),
                 static_cast<int>(source.mChildren.size()));
    for (y3d::SceneNode* child : source.mChildren)
        loadNode(node, child, file, staticHere);
}

// Turns one file node into an engine object, chosen by its type code. Only scenes, mesh instances
// and dummies pass on to their children; whatever hangs below a camera, light, armature or unknown
// type is left out.
void Engine::loadNode(Node* parent, y3d::SceneNode* node, y3d::Manager* file, bool staticSoFar) {
    switch (node->getType()) {
    case 0x5000: // scene
        DEBUG_STRING("  scene::scene");
        for (y3d::SceneNode* child : node->mChildren)
            loadNode(nullptr, child, file, staticSoFar);
        break;
    case 0x5110: { // camera
        DEBUG_STRING("  scene::camera");
        // Cameras are evaluated without a parent matrix, so one that hangs below a node is skipped
        // rather than placed wrongly.
        if (parent != nullptr)
            break;
        const y3d::Camera* source = static_cast<const y3d::Camera*>(node);
        std::unique_ptr<Camera> camera(new Camera());
        camera->name = source->mName;
        camera->locationTrack = source->mLocation;
        camera->rotationTrack = source->mRotation;
        camera->scaleTrack = source->mScale;
        camera->lensTrack = source->mLens;
        // Ownership passes to the list only after push_back has succeeded; if it throws, the
        // unique_ptr still frees the camera.
        cameras.push_back(camera.get());
        camera.release();
        break;
    }
    case 0x5120: { // mesh instance
        DEBUG_STRING("  scene::mesh");
        const y3d::MeshInstance* instance = static_cast<const y3d::MeshInstance*>(node);
        Mesh* mesh = loadMesh(instance->mMeshName, file);
        std::unique_ptr<Node> built(new Node(parent));
        built->loadMeshInstance(instance, mesh, materialManager, submeshManager);
        Node* added = built.release();
        addNode(parent, added, *node, staticSoFar, file);
        break;
    }
    case 0x5140: { // light
        const y3d::Light* source = static_cast<const y3d::Light*>(node);
        std::unique_ptr<Light> light(new Light(parent));
        light->name = source->mName;
        light->locationTrack = source->mLocation;
        light->colorTrack = source->mColor;
        light->distanceTrack = source->mDistance;
        light->energyTrack = source->mEnergy;
        lights.push_back(light.get());
        light.release();
        break;
    }
    case 0x5130: { // dummy
        DEBUG_STRING("  scene::dummy");
        std::unique_ptr<Node> built(new Node(parent));
        built->name = node->mName;
        built->copyTracks(*node);
        // updateKeyframing leaves the tracks of a static node alone, so the flag is cleared for
        // one evaluation at time zero and then set from the file. Without it a static dummy would
        // never get its placement.
        built->isStatic = false;
        built->updateKeyframing(0.0f);
        built->isStatic = node->isStatic();
        Node* added = built.release();
        addNode(parent, added, *node, staticSoFar, file);
        break;
    }
    case 0x5180: // armature
        DEBUG_STRING("  scene::armature");
        break;
    default:
        break;
    }
}

// Instances naming the same mesh share one Mesh, which is found here by name and built on first
// request only.
Mesh* Engine::loadMesh(const std::string& name, y3d::Manager* file) {
    for (Mesh* mesh : meshes)
        if (mesh->name == name)
            return mesh;
    const y3d::Mesh* source = file->getMesh(name);
    if (source == nullptr)
        throw Exception(
            "The mesh named '%s' was not found! Tip: Y3D doesn't export meshes with 0 faces! Check using "
            "Outliner in blender!",
            name.c_str());
    DEBUG_STRING("  [msh]: '%s'", name.c_str());
    std::unique_ptr<Mesh> mesh(new Mesh());
    // Loading comes before listing, so a mesh that fails its checks is freed and never appears in
    // meshes.
    mesh->load(source);
    meshes.push_back(mesh.get());
    return mesh.release();
}

// A name already known returns the existing material, so of two file materials with the same name
// the first is kept.
Material* Engine::loadMaterial(const std::string& name, const y3d::Manager* file) {
    if (Material* known = materialManager.find(name))
        return known;
    const y3d::Material* source = file->getMaterial(name);
    if (source == nullptr)
        throw Exception("Could not find the material '%s' in the scene file!", name.c_str());
    std::unique_ptr<Material> material(new Material());
    material->load(file, source, textureManager, texturePath);
    return materialManager.add(material.release());
}

// The active camera has no parent and can go first. Nodes outside dynamicNodes keep the matrices
// they were given at load.
void Engine::updateKeyframing(float time) {
    if (activeCamera) {
        Camera& camera = *activeCamera;
        camera.position = camera.locationTrack.getValue(time);
        camera.rotation = evaluateRotation(camera.rotationTrack, time, camera.name);
        camera.scale = camera.scaleTrack.getValue(time);
        camera.fov = Camera::playableLens(camera.lensTrack.mValue.getValue(time));
        camera.update();
    }
    // Parents come before children in this list, so each node multiplies by a parent matrix
    // already brought to this time.
    for (Node* node : dynamicNodes)
        node->updateKeyframing(time);
    // Lights follow the nodes, because a light with a parent reads that parent's world matrix.
    for (Light* light : lights)
        light->updateKeyframing(time);
}

// Culls a sphere once it lies wholly behind one plane, taking plane normals as unit length and
// pointing inward. With normal (1,0,0), d 0 and centre (-3,0,0), the sum is -3: radius 2 is culled
// since -3 <= -2, radius 4 is kept. A sphere outside the frustum but behind no single plane is
// kept too, which costs time but loses nothing visible.
bool Engine::isCulled(const MathBase::Frustum& frustum, const MathBase::Vector3f& center, float radius) {
    for (int i = 0; i < frustum.count; ++i) {
        const MathBase::Planef& plane = frustum.planes[i];
        if (plane.normal.x * center.x + plane.normal.y * center.y + plane.normal.z * center.z + plane.d <=
            -radius)
            return true;
    }
    return false;
}

// Needs a node with a mesh. Submeshes and materials run in parallel, so one index serves both, and
// all jobs of the node share its matrix and winding.
void Engine::renderNode(Node* node, const MathBase::Matrix4x4Col& view) {
    const MathBase::Matrix4x4Col modelview = view * node->world;
    const unsigned int flags = node->flipped ? RenderManager::kFlipped : 0;
    for (size_t i = 0; i < node->mesh->submeshes.size(); ++i)
        renderManager.add(&node->mesh->submeshes[i], node->materials[i], modelview, flags);
}

// Fills the light slots in list order; lights past kMaxLights have no effect on the picture.
void Engine::activateLights() const {
    for (int i = 0; i < kMaxLights; ++i) {
        const GLenum id = static_cast<GLenum>(GL_LIGHT0 + i);
        if (i < static_cast<int>(lights.size())) {
            glEnable(id);
            PK_GL_CHECK(kSource, "glEnable(GL_LIGHT0+L)");
            lights[static_cast<size_t>(i)]->activate(static_cast<int>(id), activeCamera->mMatCameraInv);
        } else {
            // Slots left over are switched off, or a light enabled earlier would go on shining.
            glDisable(id);
            PK_GL_CHECK(kSource, "glDisable(GL_LIGHT0+L)");
        }
    }
}

// Rebuilds the job list from nothing on each call. Nodes without a mesh, such as dummies, have
// nothing to draw and are passed over.
void Engine::collectJobs() {
    renderManager.clear();
    if (activeCamera == nullptr)
        return;
    const Camera& camera = *activeCamera;
    for (Node* node : nodes) {
        if (node->mesh == nullptr)
            continue;
        const MathBase::Vector3f center = node->worldBox.getCenter();
        if (!isCulled(camera.frustum, center, node->worldBox.getMinSphereRadiusFromCenter()))
            renderNode(node, camera.mMatCameraInv);
    }
    renderManager.sort();
}

// Draws with the matrices that updateKeyframing left behind, and does nothing without an active
// camera. The colour buffer is not cleared, so earlier drawing stays as the background.
void Engine::draw() {
    if (activeCamera == nullptr)
        return;
    const Camera& camera = *activeCamera;
    glMatrixMode(GL_MODELVIEW);
    // Light::activate hands over positions already in eye space and OpenGL multiplies them by the
    // current modelview, which therefore has to be the identity until the lights are set.
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    PK_GL_CHECK(kSource, "glClear(GL_DEPTH_BUFFER_BIT)");
    // World matrices may contain scale, which would change the length of the normals and with it
    // the lighting.
    glEnable(GL_NORMALIZE);
    PK_GL_CHECK(kSource, "glEnable(GL_NORMALIZE)");
    glEnable(GL_DEPTH_TEST);
    PK_GL_CHECK(kSource, "glEnable(GL_DEPTH_TEST)");
    glDepthMask(GL_TRUE);
    PK_GL_CHECK(kSource, "glDepthMask(GL_TRUE)");
    camera.applyProjection();

    collectJobs();
    activateLights();
    renderManager.render();
    // With a buffer still bound, later vertex array calls would take their pointers as offsets
    // into it.
    GLExt::bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    GLExt::bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    camera.applyView();
}

Camera* Engine::getCamera(const std::string& name) const {
    for (Camera* camera : cameras)
        if (camera->name == name)
            return camera;
    return nullptr;
}

// An unknown name is ignored and the present camera stays active.
void Engine::setActiveCamera(const std::string& name) {
    Camera* camera = getCamera(name);
    if (camera == nullptr)
        return;
    makeActive(camera);
}

// Returns the first match in load order, so a later node of the same name cannot be reached here.
Node* Engine::findNode(const std::string& name) const {
    for (Node* node : nodes)
        if (node->name == name)
            return node;
    return nullptr;
}

// An exact name wins over a "*" entry wherever the two stand, and of several "*" entries the last
// is used. With neither, the returned iterator has run past the last element, so the caller has to
// test it.
Xml::IteratorConst Engine::findXmlIterator(Xml::IteratorConst& parent, const std::string& element,
                                           const std::string& name) {
    Xml::IteratorConst children = parent.createIterator(element);
    Xml::IteratorConst wildcard = children;
    bool haveWildcard = false;
    while (++children) {
        const std::string& value = children->getValue("name");
        if (value == name)
            return children;
        if (value == "*") {
            wildcard = children;
            haveWildcard = true;
        }
    }
    return haveWildcard ? wildcard : children;
}

void drawBox(const MathBase::AABBpointsf& box) {
    glBegin(GL_POINTS);
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner choose max or min for x, y and z: corner 5, binary 101,
        // gives max x, min y and max z.
        glVertex3f((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                   (corner & 4) ? box.max.z : box.min.z);
    }
    glEnd();
}

} // namespace Drev
} // namespace Pelkar
