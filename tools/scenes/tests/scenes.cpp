// The two authored scenes hold what the scene player and the effects need,
// after a trip through the scene-file writer and reader.
#include "sc_scene.h"

#include "y3d.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The scene file as the player will read it.
void reload(const Scenes::SceneOutput& scene, y3d::Manager& out) {
    // Writing and loading again means the checks see what survives in the bytes, not the builder's
    // own objects.
    const std::vector<unsigned char> bytes = scene.file.write();
    out.load(bytes.data(), static_cast<int>(bytes.size()));
}

// Depth first, each node ahead of its children. The pointers belong to the loaded file, which must
// outlive the list.
void collect(const y3d::SceneNode& node, std::vector<const y3d::SceneNode*>& out) {
    out.push_back(&node);
    for (const y3d::SceneNode* child : node.mChildren)
        collect(*child, out);
}

// A failed ASSERT leaves this function only; the calling test goes on with its next line.
void checkScene(const Scenes::SceneOutput& scene) {
    y3d::Manager file;
    reload(scene, file);
    ASSERT_EQ(file.mScenes.size(), 1u);
    const y3d::Scene* root = file.getScene(scene.sceneName);
    ASSERT_NE(root, nullptr);

    // The names of the pictures that come with the scene, to be matched against the file names its
    // images refer to.
    std::set<std::string> pictures;
    for (const auto& picture : scene.pictures)
        pictures.insert(picture.first);
    for (const y3d::Material* material : file.mMaterials)
        for (const y3d::Material::Attribute* attribute : material->mAttributes)
            for (const y3d::Texture* texture : attribute->mTextures) {
                // Follows the chain material, attribute, texture, image by name. A missing image
                // has to stop the check, because the next line reads its file name.
                const y3d::Image* image = file.getImage(texture->mImage);
                ASSERT_NE(image, nullptr) << material->mName;
                EXPECT_EQ(pictures.count(image->mFilename), 1u) << image->mFilename;
            }
    // Boxes are wanted on the mesh and on each submesh, and each submesh must name a material that
    // is in the file.
    for (const y3d::Mesh* mesh : file.mMeshes) {
        EXPECT_TRUE(mesh->mHasBoundingBox) << mesh->mName;
        for (const y3d::Submesh* submesh : mesh->mSubmeshes) {
            EXPECT_TRUE(submesh->mHasBoundingBox) << mesh->mName;
            EXPECT_NE(file.getMaterial(submesh->mMaterial), nullptr) << mesh->mName;
        }
    }

    int cameras = 0, lights = 0;
    // Cameras are counted among the root's direct children only, so one nested deeper would not
    // count. Lights and mesh instances are looked for in the whole tree below.
    for (const y3d::SceneNode* child : root->mChildren)
        if (child->getType() == 0x5110) {
            ++cameras;
            for (const y3d::TrackBlenderFloat* channel :
                 {&child->mScale.mX, &child->mScale.mY, &child->mScale.mZ}) {
                // Sampled at time 3 and compared exactly: a scale track that has drifted from 1 by
                // then fails.
                EXPECT_EQ(channel->getValue(3.0f), 1.0f) << child->mName;
            }
        }
    std::vector<const y3d::SceneNode*> all;
    collect(*root, all);
    for (const y3d::SceneNode* node : all) {
        // The type code is tested first because the static_cast to Light checks nothing itself;
        // the same goes for MeshInstance below.
        if (node->getType() == 0x5140) {
            ++lights;
            // Reach is read at time 0 and must be above zero.
            EXPECT_GT(static_cast<const y3d::Light*>(node)->mDistance.mValue.getValue(0.0f), 0.0f)
                << node->mName;
        }
        if (node->getType() == 0x5120) {
            // An instance refers to its mesh by name, so a misspelt name shows up only in a lookup
            // like this.
            EXPECT_NE(file.getMesh(static_cast<const y3d::MeshInstance*>(node)->mMeshName), nullptr)
                << node->mName;
        }
    }
    EXPECT_EQ(cameras, 1);
    EXPECT_GE(lights, 1);
}

TEST(Scenes, AvgrundHoldsWhatThePlayerNeeds) {
    Scenes::SceneOutput avgrund;
    Scenes::buildAvgrund(avgrund);
    checkScene(avgrund);
    // The vectors are compared element by element, so the order of the files counts as well as
    // their names.
    EXPECT_EQ(Scenes::outputFiles(avgrund),
              (std::vector<std::string>{"avgrund.xml", "avgrund.y3d", "avgrund_rock.png", "avgrund_lava.png",
                                        "avgrund_wood.png"}));
}

TEST(Scenes, KatedralHasAMetaballNodeGrownForTheBlobs) {
    Scenes::SceneOutput katedral;
    Scenes::buildKatedral(katedral);
    checkScene(katedral);
    // checkScene() keeps its loaded file to itself, so the scene is loaded again for the lookups
    // below.
    y3d::Manager file;
    reload(katedral, file);
    const y3d::SceneNode* metaball = file.getScene("katedral")->findNode("metaball");
    ASSERT_NE(metaball, nullptr);
    // The blobs' size comes from this node's scale, which must be the same on all three axes.
    EXPECT_EQ(metaball->mScale.getValue(0.0f), MathBase::Vector3f(1.8f, 1.8f, 1.8f));
    EXPECT_EQ(Scenes::outputFiles(katedral),
              (std::vector<std::string>{"katedral.xml", "katedral.y3d", "katedral_floor.png",
                                        "katedral_stone.png", "katedral_glass.png", "katedral_gold.png"}));
}

} // namespace
