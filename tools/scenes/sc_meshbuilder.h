#ifndef SC_MESHBUILDER_H
#define SC_MESHBUILDER_H

#include "mb_aabbpointsf.h"
#include "mb_vector3f.h"

#include <string>
#include <vector>

namespace y3d {
class Manager;
class Mesh;
class Submesh;
} // namespace y3d

namespace Scenes {

struct Vertex {
    MathBase::Vector3f position;
    MathBase::Vector3f normal;
    float u = 0.0f;
    float v = 0.0f;
};

// Collects the triangles of one submesh. Triangles are counter-clockwise seen
// from their front; only the streams asked for are written to the scene file.
class MeshBuilder {
public:
    enum Stream { kPositions = 0x01, kNormals = 0x02, kUV = 0x04 };

    explicit MeshBuilder(unsigned int streams) : mStreams(streams) {}

    int addVertex(const Vertex& vertex);
    int addVertex(const MathBase::Vector3f& position, const MathBase::Vector3f& normal, float u, float v);
    void addTriangle(int a, int b, int c);
    // a, b, c, d counter-clockwise.
    void addQuad(int a, int b, int c, int d);
    // A sheet of columns x rows quads; point(s, t, vertex) fills the vertex at
    // s, t in [0, 1]. With s to the right and t up the sheet faces the viewer.
    template <class Point> void addSheet(int columns, int rows, Point point) {
        const int first = static_cast<int>(mVertices.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                Vertex vertex;
                point(static_cast<float>(i) / columns, static_cast<float>(j) / rows, vertex);
                addVertex(vertex);
            }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const int a = first + j * (columns + 1) + i;
                addQuad(a, a + 1, a + columns + 2, a + columns + 1);
            }
    }
    // Normals from the triangles around each vertex (smooth shading).
    void computeSmoothNormals();
    // One vertex per triangle corner with the face normal: faceted shading, and a
    // submesh whose index list no longer saves vertices.
    void makeFaceted();
    // A box with outward faces, u and v from 0 to 1 over each face times tile.
    void addBox(const MathBase::Vector3f& min, const MathBase::Vector3f& max, float tile);

    // The triangles whose centre lies in [lo, hi) on every axis, with their
    // vertices as they are here (normals included, so a smooth surface stays
    // smooth across the cut): a piece that culling can drop on its own.
    MeshBuilder piece(const MathBase::Vector3f& lo, const MathBase::Vector3f& hi) const;

    size_t vertexCount() const { return mVertices.size(); }
    size_t indexCount() const { return mIndices.size(); }
    MathBase::AABBpointsf bounds() const;
    // A submesh of the streams asked for, with its box; the caller owns it.
    y3d::Submesh* build(const std::string& material) const;

private:
    unsigned int mStreams;
    std::vector<Vertex> mVertices;
    std::vector<int> mIndices;
};

typedef std::vector<std::pair<const MeshBuilder*, std::string>> MeshParts; // builder, material

// Adds the builders' submeshes to mesh and gives it the box around them.
void finishMesh(y3d::Mesh* mesh, const MeshParts& parts);

// Cuts the parts into a grid of cells, cells[0] x cells[1] x cells[2] across the
// box around them, and adds one mesh of every cell that holds a triangle, named
// name and the cell's number from 1 on. Returns the names, in cell order.
std::vector<std::string> finishPieces(y3d::Manager& file, const std::string& name, const MeshParts& parts,
                                      const int cells[3]);

} // namespace Scenes

#endif
