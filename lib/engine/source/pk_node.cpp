/*
 * Places a scene node by turning its tracks into a local matrix and multiplying that by the
 * parent's world matrix. It also follows whether the node is mirrored, which the renderer needs
 * for its winding, and refits the world box used for culling. A parent has to be updated before
 * its children.
 */
#include "pk_node.h"

#include "pk_camera.h"
#include "pk_debug.h"
#include "pk_exception.h"
#include "pk_materialmanager.h"
#include "pk_mesh.h"
#include "pk_submeshmanager.h"

#include "y3d_meshinstance.h"

namespace Pelkar {
namespace Drev {

Node::Node(Node* pParent)
    : name(), mesh(nullptr), rotation(), position(), scale(), isStatic(true), negativeScale(false),
      flipped(false), worldBox(), local(), world(), parent(pParent) {}

Node::~Node() {
    DEBUG_STRING("~Node");
}

MathBase::Matrix4x4Col Node::localMatrix(const MathBase::Vector3f& position, const MathBase::Vector3f& scale,
                                         const MathBase::Quatf& rotation) {
    MathBase::Matrix4x4Col m;
    m.setFromQuat(rotation);
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.set(row, column, m.get(row, column) * factors[row]);
    m.setTranslation(position);
    return m;
}

void Node::copyTracks(const y3d::SceneNode& node) {
    rotationTrack = node.mRotation;
    locationTrack = node.mLocation;
    scaleTrack = node.mScale;
}

void Node::updateKeyframing(float time) {
    if (!isStatic) {
        rotation = evaluateRotation(rotationTrack, time, name);
        position = locationTrack.getValue(time);
        scale = scaleTrack.getValue(time);
        // An odd number of negative factors mirrors the node: (-1,1,1) gives -1, whereas (-1,-1,1)
        // gives 1 and amounts to a half turn.
        negativeScale = scale.x * scale.y * scale.z < 0.0f;
        flipped = negativeScale;
        local = localMatrix(position, scale, rotation);
    }
    // This part runs for static nodes too, since their parent may have moved.
    if (parent) {
        world = parent->world * local;
        // Two mirrorings cancel out, so under a mirrored parent the node is flipped only if its
        // own scale is not negative.
        if (parent->flipped)
            flipped = !negativeScale;
    } else {
        world = local;
    }
    if (mesh)
        worldBox.setTransformed(mesh->boundingBox, world);
}

void Node::loadMeshInstance(const y3d::MeshInstance* instance, Mesh* pMesh, MaterialManager& materialList,
                            SubmeshManager& submeshes) {
    name = instance->mName;
    mesh = pMesh;
    const int count = static_cast<int>(mesh->submeshes.size());
    DEBUG_STRING("Node::loadMesh(%s,%s), %d subm", name.c_str(), mesh->name.c_str(), count);
    materials.assign(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        std::string materialName = instance->getMaterialReference(i);
        // The instance's own material takes precedence, and the mesh's default fills in where the
        // instance names none.
        if (materialName.empty() && i < static_cast<int>(mesh->materialNames.size()))
            materialName = mesh->materialNames[static_cast<size_t>(i)];
        if (materialName.empty())
            throw Exception("Mesh '%s' has no material for index %d", mesh->name.c_str(), i);
        Material* material = materialList.find(materialName);
        if (material == nullptr)
            throw Exception("Could not find material '%s' for submesh in '%s'", materialName.c_str(),
                            name.c_str());
        materials[static_cast<size_t>(i)] = material;
        submeshes.addSubmeshJob(&mesh->submeshes[static_cast<size_t>(i)], mesh, material);
    }
    copyTracks(*instance);
    // Cleared for one evaluation at time zero, because updateKeyframing skips the tracks of static
    // nodes; the file's value is set afterwards.
    isStatic = false;
    updateKeyframing(0.0f);
    isStatic = instance->isStatic();
}

} // namespace Drev
} // namespace Pelkar
