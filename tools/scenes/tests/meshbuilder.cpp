// Cutting a mesh into pieces for culling: every triangle lands in exactly one
// piece, with its corners as they were, normals included.
#include "sc_meshbuilder.h"

#include "y3d.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using MathBase::Vector3f;

typedef std::tuple<float, float, float> Key;

Key key(const Vector3f& v) {
    return Key(v.x, v.y, v.z);
}

// A wavy sheet, smooth-shaded, so that normals differ from vertex to vertex.
Scenes::MeshBuilder wavySheet() {
    Scenes::MeshBuilder sheet(Scenes::MeshBuilder::kPositions | Scenes::MeshBuilder::kNormals);
    sheet.addSheet(9, 7, [](float s, float t, Scenes::Vertex& v) {
        v.position = Vector3f(s * 9.0f, t * 7.0f, 0.3f * (s * s - t));
    });
    sheet.computeSmoothNormals();
    return sheet;
}

// Position -> normal over every submesh of the meshes named.
std::map<Key, Key> cornersOf(const y3d::Manager& file, const std::vector<std::string>& names,
                             size_t& triangles) {
    std::map<Key, Key> corners;
    triangles = 0;
    for (const std::string& name : names) {
        const y3d::Mesh* mesh = file.getMesh(name);
        EXPECT_NE(mesh, nullptr) << name;
        if (mesh == nullptr)
            continue;
        for (const y3d::Submesh* submesh : mesh->mSubmeshes) {
            triangles += submesh->mIndices->size() / 3;
            for (size_t i = 0; i < submesh->mIndices->size(); ++i) {
                const size_t vertex = (*submesh->mIndices)[i].mIndex;
                corners[key((*submesh->mPositions)[vertex])] = key((*submesh->mNormals)[vertex]);
            }
        }
    }
    return corners;
}

TEST(MeshPieces, EveryTriangleLandsInOnePieceWithItsNormals) {
    const Scenes::MeshBuilder sheet = wavySheet();
    y3d::Manager whole, cut;
    const int one[3] = {1, 1, 1}, grid[3] = {3, 2, 1};
    const std::vector<std::string> wholeNames = Scenes::finishPieces(whole, "sheet", {{&sheet, "m"}}, one);
    const std::vector<std::string> pieces = Scenes::finishPieces(cut, "sheet", {{&sheet, "m"}}, grid);
    EXPECT_EQ(wholeNames, std::vector<std::string>{"sheet 1"});
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces.back(), "sheet 6");

    size_t wholeTriangles = 0, cutTriangles = 0;
    const std::map<Key, Key> expected = cornersOf(whole, wholeNames, wholeTriangles);
    const std::map<Key, Key> actual = cornersOf(cut, pieces, cutTriangles);
    EXPECT_EQ(wholeTriangles, 9u * 7u * 2u);
    EXPECT_EQ(cutTriangles, wholeTriangles);
    EXPECT_EQ(actual, expected);

    // Each piece's box lies inside the whole one and is smaller.
    const MathBase::AABBpointsf all = whole.getMesh("sheet 1")->mBoundingBox;
    for (const std::string& name : pieces) {
        const MathBase::AABBpointsf box = cut.getMesh(name)->mBoundingBox;
        EXPECT_GE(box.min.x, all.min.x) << name;
        EXPECT_LE(box.max.x, all.max.x) << name;
        EXPECT_LT(box.max.x - box.min.x, all.max.x - all.min.x) << name;
    }
}

TEST(MeshPieces, CellsWithoutATriangleMakeNoMesh) {
    // A flat sheet cut across its flat axis, and a piece beyond everything.
    Scenes::MeshBuilder flat(Scenes::MeshBuilder::kPositions);
    flat.addSheet(2, 2, [](float s, float t, Scenes::Vertex& v) { v.position = Vector3f(s, t, 0.0f); });
    y3d::Manager file;
    const int across[3] = {1, 1, 4};
    EXPECT_EQ(Scenes::finishPieces(file, "flat", {{&flat, "m"}}, across).size(), 1u);
    EXPECT_EQ(flat.piece(Vector3f(5, 5, 5), Vector3f(6, 6, 6)).indexCount(), 0u);
    EXPECT_EQ(flat.piece(Vector3f(-1, -1, -1), Vector3f(2, 2, 1)).indexCount(), flat.indexCount());
}

} // namespace
