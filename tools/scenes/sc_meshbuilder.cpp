/*
 * Collects triangles as a vertex list and an index list, reshapes them and turns them into
 * submeshes. Geometry enters through addVertex and addTriangle, which addQuad and addBox build on;
 * computeSmoothNormals and makeFaceted work on the triangles present when called, so they belong
 * after the geometry is complete. finishMesh puts one submesh per part into a mesh, while
 * finishPieces first cuts the parts with piece and runs finishMesh for each cell that keeps
 * triangles. The boxes computed on the way need at least one part, and at least one vertex in
 * each.
 */
#include "sc_meshbuilder.h"

#include "y3d_manager.h"
#include "y3d_mesh.h"
#include "y3d_submesh.h"

#include <cmath>
#include <memory>

namespace Scenes {

using MathBase::Vector3f;

// The returned index is what addTriangle and addQuad expect; it holds until makeFaceted renumbers
// the vertices.
int MeshBuilder::addVertex(const Vertex& vertex) {
    mVertices.push_back(vertex);
    return static_cast<int>(mVertices.size()) - 1;
}

int MeshBuilder::addVertex(const Vector3f& position, const Vector3f& normal, float u, float v) {
    Vertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.u = u;
    vertex.v = v;
    return addVertex(vertex);
}

void MeshBuilder::addTriangle(int a, int b, int c) {
    mIndices.push_back(a);
    mIndices.push_back(b);
    mIndices.push_back(c);
}

// Splits along the a-c diagonal: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3, both wound like the quad.
void MeshBuilder::addQuad(int a, int b, int c, int d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

// Smooths only across vertices that triangles share by index; two vertices at the same position
// keep separate normals, which leaves a visible edge there.
void MeshBuilder::computeSmoothNormals() {
    std::vector<Vector3f> sums(mVertices.size());
    for (size_t i = 0; i + 2 < mIndices.size(); i += 3) {
        const Vector3f& a = mVertices[mIndices[i]].position;
        const Vector3f& b = mVertices[mIndices[i + 1]].position;
        const Vector3f& c = mVertices[mIndices[i + 2]].position;
        // Left unnormalised on purpose: the length is twice the triangle's area, so large
        // triangles pull the shared normal more than slivers do.
        const Vector3f face = (b - a).cross(c - a);
        for (int k = 0; k < 3; ++k)
            sums[mIndices[i + k]] += face;
    }
    for (size_t i = 0; i < mVertices.size(); ++i) {
        Vector3f n = sums[i];
        // A vertex without triangles, or one whose faces cancel out, has a sum near zero that
        // gives no usable direction, so it points up instead.
        if (n.length() > 1e-8f)
            n.normalize();
        else
            n = Vector3f(0.0f, 1.0f, 0.0f);
        mVertices[i].normal = n;
    }
}

// A shared vertex can hold only one normal, so each corner gets its own copy: a quad of 4 vertices
// and 6 indices ends with 6 of each. Vertices that no triangle uses disappear.
void MeshBuilder::makeFaceted() {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(mIndices.size());
    for (size_t i = 0; i + 2 < mIndices.size(); i += 3) {
        Vertex corners[3] = {mVertices[mIndices[i]], mVertices[mIndices[i + 1]], mVertices[mIndices[i + 2]]};
        Vector3f face =
            (corners[1].position - corners[0].position).cross(corners[2].position - corners[0].position);
        if (face.length() > 1e-8f)
            face.normalize();
        for (Vertex& corner : corners) {
            corner.normal = face;
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(corner);
        }
    }
    // Swapped in only now, because the loop reads the old lists throughout.
    mVertices.swap(vertices);
    mIndices.swap(indices);
}

// Adds 24 vertices, four per face, since the three faces meeting at a corner need different
// normals. lo must not exceed hi on any axis: a negative half size would mirror the faces and turn
// them inwards.
void MeshBuilder::addBox(const Vector3f& lo, const Vector3f& hi, float tile) {
    // Each face: its normal and two axes spanning it counter-clockwise from outside.
    struct Face {
        Vector3f normal, right, up;
    };
    // In each row right cross up equals normal, which is what makes the corner order below
    // counter-clockwise from outside; keep that when changing a row.
    const Face faces[6] = {
        {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
        {Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, -1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0)},
    };
    const Vector3f center = (lo + hi) * 0.5f;
    const Vector3f half = (hi - lo) * 0.5f;
    auto scaled = [&half](const Vector3f& v) { return Vector3f(v.x * half.x, v.y * half.y, v.z * half.z); };
    for (const Face& f : faces) {
        const Vector3f c = center + scaled(f.normal);
        const Vector3f r = scaled(f.right);
        const Vector3f u = scaled(f.up);
        const int a = addVertex(c - r - u, f.normal, 0.0f, 0.0f);
        const int b = addVertex(c + r - u, f.normal, tile, 0.0f);
        const int d = addVertex(c + r + u, f.normal, tile, tile);
        const int e = addVertex(c - r + u, f.normal, 0.0f, tile);
        addQuad(a, b, d, e);
    }
}

namespace {

float component(const Vector3f& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Half-open, so a point on the border between two cells belongs to the upper one only.
bool inside(const Vector3f& p, const Vector3f& lo, const Vector3f& hi) {
    return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y && p.z >= lo.z && p.z < hi.z;
}

MathBase::AABBpointsf partsBounds(const MeshParts& parts) {
    MathBase::AABBpointsf box = parts.front().first->bounds();
    for (const auto& part : parts) {
        const MathBase::AABBpointsf b = part.first->bounds();
        box.includePoint(b.min);
        box.includePoint(b.max);
    }
    return box;
}

} // namespace

// Whole triangles are assigned by their centre and never split, so a piece may stick out of [lo,
// hi). The result writes the same streams as this builder.
MeshBuilder MeshBuilder::piece(const Vector3f& lo, const Vector3f& hi) const {
    MeshBuilder out(mStreams);
    // Maps an old vertex index to its index in the piece, -1 while not copied, so triangles that
    // share a vertex here still share it there.
    std::vector<int> renumbered(mVertices.size(), -1);
    for (size_t i = 0; i + 2 < mIndices.size(); i += 3) {
        const Vector3f centre = (mVertices[mIndices[i]].position + mVertices[mIndices[i + 1]].position +
                                 mVertices[mIndices[i + 2]].position) *
                                (1.0f / 3.0f);
        if (!inside(centre, lo, hi))
            continue;
        for (int k = 0; k < 3; ++k) {
            int& index = renumbered[mIndices[i + k]];
            if (index < 0)
                index = out.addVertex(mVertices[mIndices[i + k]]);
            out.mIndices.push_back(index);
        }
    }
    return out;
}

// Starts from the first vertex rather than a default box, so the origin is not drawn in; the
// builder must not be empty.
MathBase::AABBpointsf MeshBuilder::bounds() const {
    MathBase::AABBpointsf box(mVertices.front().position, mVertices.front().position);
    for (const Vertex& vertex : mVertices)
        box.includePoint(vertex.position);
    return box;
}

y3d::Submesh* MeshBuilder::build(const std::string& material) const {
    y3d::Submesh* submesh = new y3d::Submesh(material);
    std::vector<y3d::Index> indices(mIndices.begin(), mIndices.end());
    submesh->setIndices(indices);
    std::vector<Vector3f> positions, normals, uvs;
    for (const Vertex& vertex : mVertices) {
        positions.push_back(vertex.position);
        normals.push_back(vertex.normal);
        uvs.push_back(Vector3f(vertex.u, vertex.v, 0.0f));
    }
    submesh->setPositions(positions);
    if (mStreams & kNormals)
        submesh->setNormals(normals);
    if (mStreams & kUV)
        submesh->addUVW(uvs);
    submesh->setBoundingBox(bounds());
    return submesh;
}

void finishMesh(y3d::Mesh* mesh, const MeshParts& parts) {
    for (const auto& part : parts)
        mesh->addSubmesh(part.first->build(part.second));
    mesh->setBoundingBox(partsBounds(parts));
}

// Returns one name per mesh added; a cell count of zero on any axis adds none.
std::vector<std::string> finishPieces(y3d::Manager& file, const std::string& name, const MeshParts& parts,
                                      const int cells[3]) {
    const MathBase::AABBpointsf box = partsBounds(parts);
    const Vector3f size = box.max - box.min;
    // A cell's upper bound is open: the last one reaches past the box, so that
    // the triangles on its far face are kept.
    auto bound = [&](int axis, int i) {
        const float lo = component(box.min, axis), extent = component(size, axis);
        // With lo 0, extent 10 and 2 cells the bounds are 0, 5 and 21. The added 1 leaves the last
        // cell some width even where the box is flat and extent is 0.
        return i == cells[axis] ? lo + extent * 2.0f + 1.0f : lo + extent * i / cells[axis];
    };
    std::vector<std::string> names;
    for (int k = 0; k < cells[2]; ++k)
        for (int j = 0; j < cells[1]; ++j)
            for (int i = 0; i < cells[0]; ++i) {
                const Vector3f lo(bound(0, i), bound(1, j), bound(2, k));
                const Vector3f hi(bound(0, i + 1), bound(1, j + 1), bound(2, k + 1));
                // Owns the cut builders, because cut holds bare pointers to them; both must last
                // until finishMesh returns.
                std::vector<std::unique_ptr<MeshBuilder>> pieces;
                MeshParts cut;
                for (const auto& part : parts) {
                    pieces.emplace_back(new MeshBuilder(part.first->piece(lo, hi)));
                    if (pieces.back()->indexCount() > 0)
                        cut.push_back({pieces.back().get(), part.second});
                }
                // Skipping here also keeps empty part lists away from partsBounds, which reads the
                // first part.
                if (cut.empty())
                    continue;
                // Numbers count the meshes made, not grid positions: if the first cell is empty,
                // the second one gets 1.
                names.push_back(name + " " + std::to_string(names.size() + 1));
                finishMesh(file.addMesh(names.back()), cut);
            }
    return names;
}

} // namespace Scenes
