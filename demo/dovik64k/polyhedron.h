#ifndef DOVIK64K_POLYHEDRON_H
#define DOVIK64K_POLYHEDRON_H

#include "dovik64k/point3d.h"
#include "dovik64k/polygon.h"

namespace dovik64k {

// The one-dimensional ramp texture drawCell shades with; 0 until made.
extern unsigned int cellshadeTexture;

// The ramp's 64 grey texels: 128 for 0 to 11, 192 for 12 to 31, 255 for 32 to 63,
// so light falls into three flat bands.
const int kCelRampTexels = 64;
unsigned char celRampTexel(int texel);

// Makes cellshadeTexture (GL_TEXTURE_1D, nearest filtering, clamped) in the current context.
void createTexture();

// The eye-space depth component of each normal under the column-major
// modelview: n.x m[2] + n.y m[6] + n.z m[10], or 0 where that is negative
// (faces turned away all take the darkest band).
void celCoordinates(const float modelview[16], const Point3D* normals, int count, float* cel);

// A mesh of polygons over shared points. The owner allocates `points` (new[])
// and `polygons` (new[]) and sets the counts; calcNormals makes the normals and
// the cel coordinates; the destructor frees every array.
class Polyhedron {
public:
    Polyhedron();
    ~Polyhedron();
    Polyhedron(const Polyhedron&) = delete;
    Polyhedron& operator=(const Polyhedron&) = delete;

    // Face normal i from polygon i; vertex normal j the plain average of the
    // face normals of the polygons that use point j (each polygon once), not
    // normalised again, or (0, 0, 0) for a point no polygon uses. Call once,
    // after the points and polygons are set.
    void calcNormals();

    // One triangle strip per polygon: vertex normal, then point.
    void draw() const;
    // The same with the texture coordinate (x, y) before each normal.
    void drawTex() const;
    // Cel-shaded through cellshadeTexture, from client arrays, one
    // glDrawElements per polygon. Leaves GL_TEXTURE_2D and GL_LIGHTING enabled,
    // GL_TEXTURE_1D and GL_BLEND disabled, GL_COLOR_MATERIAL and GL_CULL_FACE
    // enabled, and every client vertex array disabled.
    void drawCell();

    void setOrientation(const Point3D& a, const Point3D& b);

    float* celCoordinates;
    Point3D* points;
    Point3D* faceNormals;
    Point3D* vertexNormals;
    Point3D* textureCoordinates;
    qPolygon* polygons;
    int polygonCount;
    int pointCount;
    Point3D orientationA;
    Point3D orientationB;
};

} // namespace dovik64k

#endif
