/*
 * Computes the normals of an indexed mesh and draws it, either in immediate mode with a normal per
 * vertex or cel-shaded through a small ramp texture. calcNormals has to run before drawing, since
 * it allocates and fills the vertex normals and makes the cel coordinate buffer. The cel path also
 * needs createTexture to have run in the same context. It refills the coordinates from the current
 * modelview matrix at each draw, so the bands move over the mesh as it turns.
 */
#include "dovik64k/polyhedron.h"

#include "tn_glinclude.h"

#include <initializer_list>

namespace dovik64k {

unsigned int cellshadeTexture = 0;

unsigned char celRampTexel(int texel) {
    static const unsigned char kBands[16] = {128, 128, 128, 192, 192, 192, 192, 192,
                                             255, 255, 255, 255, 255, 255, 255, 255};
    // Four texels share an entry: texel 11 gives 11 / 4 = 2, the last 128, and texel 12 gives 3,
    // the first 192. The argument must stay within 0 to 63.
    return kBands[texel / 4];
}

void createTexture() {
    unsigned char data[kCelRampTexels * 3];
    for (int i = 0; i < kCelRampTexels; ++i)
        data[3 * i] = data[3 * i + 1] = data[3 * i + 2] = celRampTexel(i);
    GLuint name = 0;
    glGenTextures(1, &name);
    cellshadeTexture = name;
    glBindTexture(GL_TEXTURE_1D, name);
    // The row is 64 x 3 = 192 bytes, a multiple of 4, so the default unpack alignment expects no
    // padding.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, kCelRampTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
    // Linear filtering would blend neighbouring bands into a gradient. The default minifying
    // filter also wants mipmaps, and with level 0 alone the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // A face turned straight at the viewer has the coordinate 1, which the
    // default repeat would wrap onto the darkest texel.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
}

void celCoordinates(const float modelview[16], const Point3D* normals, int count, float* cel) {
    for (int j = 0; j < count; ++j) {
        const Point3D& n = normals[j];
        // A normal is a direction, so the translation in m[14] stays out. With m[10] = 1 and the
        // other two 0, n.z = 0.5 gives 0.5, which is texel 32, the first of the brightest band.
        const float depth = n.x * modelview[2] + n.y * modelview[6] + n.z * modelview[10];
        cel[j] = depth < 0.0f ? 0.0f : depth;
    }
}

Polyhedron::Polyhedron()
    : celCoordinates(nullptr), points(nullptr), faceNormals(nullptr), vertexNormals(nullptr),
      textureCoordinates(nullptr), polygons(nullptr), polygonCount(0), pointCount(0) {}

Polyhedron::~Polyhedron() {
    delete[] celCoordinates;
    delete[] points;
    delete[] faceNormals;
    delete[] vertexNormals;
    delete[] textureCoordinates;
    // Runs each qPolygon's destructor, which frees its indices.
    delete[] polygons;
}

namespace {

// Whether index j stands in the first `before` entries of the polygon: a
// polygon that lists a point twice still counts once for its normal.
bool listedBefore(const qPolygon& polygon, int before, int j) {
    for (int i = 0; i < before; ++i)
        if (polygon.indices[i] == j)
            return true;
    return false;
}

} // namespace

void Polyhedron::calcNormals() {
    delete[] faceNormals;
    delete[] vertexNormals;
    delete[] celCoordinates;
    faceNormals = new Point3D[polygonCount];
    // The sums below rely on a default-built Point3D being zero; the trailing () zeroes the two
    // plain arrays.
    vertexNormals = new Point3D[pointCount];
    celCoordinates = new float[pointCount]();
    int* users = new int[pointCount]();
    for (int i = 0; i < polygonCount; ++i) {
        const qPolygon& polygon = polygons[i];
        faceNormals[i] = polygon.getNormal(this);
        for (int k = 0; k < polygon.count; ++k) {
            const int j = polygon.indices[k];
            if (listedBefore(polygon, k, j))
                continue;
            vertexNormals[j] += faceNormals[i];
            ++users[j];
        }
    }
    // Skipping points without users avoids dividing by zero. Normals (1, 0, 0) and (0, 1, 0)
    // average to (0.5, 0.5, 0), about 0.71 long, so such a point also gets a smaller cel
    // coordinate.
    for (int j = 0; j < pointCount; ++j)
        if (users[j] > 0) {
            const float n = static_cast<float>(users[j]);
            vertexNormals[j].set(vertexNormals[j].x / n, vertexNormals[j].y / n, vertexNormals[j].z / n);
        }
    delete[] users;
}

void Polyhedron::draw() const {
    for (int i = 0; i < polygonCount; ++i) {
        const qPolygon& polygon = polygons[i];
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < polygon.count; ++k) {
            const int j = polygon.indices[k];
            glNormal3f(vertexNormals[j].x, vertexNormals[j].y, vertexNormals[j].z);
            glVertex3f(points[j].x, points[j].y, points[j].z);
        }
        glEnd();
    }
}

void Polyhedron::drawTex() const {
    for (int i = 0; i < polygonCount; ++i) {
        const qPolygon& polygon = polygons[i];
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < polygon.count; ++k) {
            const int j = polygon.indices[k];
            // Indexed by point, so the array needs pointCount entries, filled before this call;
            // calcNormals does not make it.
            glTexCoord2f(textureCoordinates[j].x, textureCoordinates[j].y);
            glNormal3f(vertexNormals[j].x, vertexNormals[j].y, vertexNormals[j].z);
            glVertex3f(points[j].x, points[j].y, points[j].z);
        }
        glEnd();
    }
}

void Polyhedron::drawCell() {
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // The qualifier is needed because the member of the same name hides the free function here.
    dovik64k::celCoordinates(modelview, vertexNormals, pointCount, celCoordinates);

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_1D);
    glBindTexture(GL_TEXTURE_1D, cellshadeTexture);
    // Only the two arrays below may feed the draw: one left enabled by an
    // effect before (a scene player leaves its interleaved arrays on) would be
    // read at this mesh's indices, past the end of that effect's buffer.
    for (GLenum stale : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_SECONDARY_COLOR_ARRAY, GL_FOG_COORD_ARRAY,
                         GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY})
        glDisableClientState(stale);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Stride 0 requires Point3D to be exactly three packed floats. These are client memory
    // addresses, which a bound array buffer would turn into offsets.
    glVertexPointer(3, GL_FLOAT, 0, points);
    glTexCoordPointer(1, GL_FLOAT, 0, celCoordinates);
    for (int i = 0; i < polygonCount; ++i)
        glDrawElements(GL_TRIANGLE_STRIP, polygons[i].count, GL_UNSIGNED_INT, polygons[i].indices);
    glDisable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Polyhedron::setOrientation(const Point3D& a, const Point3D& b) {
    if (!(orientationA == a))
        orientationA = a;
    if (!(orientationB == b))
        orientationB = b;
}

} // namespace dovik64k
