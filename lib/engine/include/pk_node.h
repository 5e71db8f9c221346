#ifndef PK_NODE_H
#define PK_NODE_H

#include "y3d_trackquatf.h"
#include "y3d_trackvector3f.h"

#include "mb_aabbpointsf.h"
#include "mb_matrix4x4col.h"
#include "mb_quatf.h"
#include "mb_vector3f.h"

#include <string>
#include <vector>

namespace y3d {
class MeshInstance;
class SceneNode;
} // namespace y3d

namespace Pelkar {

class Material;
class MaterialManager;
class Mesh;
class SubmeshManager;

namespace Drev {

// A mesh instance or a dummy of the scene player, in a tree whose nodes the
// engine owns.
class Node {
public:
    explicit Node(Node* pParent);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // Makes the node draw mesh with the materials the instance (or else the
    // mesh) names, uploading the submeshes on first use.
    void loadMeshInstance(const y3d::MeshInstance* instance, Mesh* mesh, MaterialManager& materials,
                          SubmeshManager& submeshes);
    // Takes the transform tracks of a scene-file node.
    void copyTracks(const y3d::SceneNode& node);
    // Values and matrices at time; the parent's world matrix must be current.
    void updateKeyframing(float time);

    // T . S . R: the rotation's rows scaled by the scale, then translated.
    static MathBase::Matrix4x4Col localMatrix(const MathBase::Vector3f& position,
                                              const MathBase::Vector3f& scale,
                                              const MathBase::Quatf& rotation);

    std::string name;
    Mesh* mesh;
    std::vector<Material*> materials;
    std::vector<Node*> children;
    y3d::TrackQuatf rotationTrack;
    y3d::TrackVector3f locationTrack;
    y3d::TrackVector3f scaleTrack;
    MathBase::Quatf rotation;
    MathBase::Vector3f position;
    MathBase::Vector3f scale;
    bool isStatic;
    bool negativeScale;
    bool flipped;
    MathBase::AABBpointsf worldBox;
    MathBase::Matrix4x4Col local;
    MathBase::Matrix4x4Col world;
    Node* parent;
};

} // namespace Drev
} // namespace Pelkar

#endif
