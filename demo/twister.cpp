/*
 * Builds six spiked arms once, then for each frame turns every ring of them by its own rotation
 * and draws the result at five places. Setup keeps an untouched copy of the points and normals;
 * twist reads that copy and writes the mesh, so bends never pile up from frame to frame. Setup
 * must come before update, and it draws one hidden frame itself. The toon-shading texture is
 * shared through the namespace and is made again when the GL context has been replaced.
 */
#include "twister.h"

#include "hiddendraw.h"
#include "tn_glinclude.h"

#include <cmath>

namespace {

const float kTurn = 1.5707964f;      // a quarter turn
const float kRingStep = 0.62831855f; // a tenth of a turn between ring points

// Each arm's cone stands along +y, then turns to its own axis direction.
void turnArm(int arm, dovik64k::Matrix& matrix) {
    // Arms 0 to 3 take quarter turns about x, reaching +y, -z, -y and +z in this handedness. Arms
    // 4 and 5 turn about z by one and three quarters, to -x and +x.
    matrix.reset();
    if (arm < 4)
        matrix.rotateX(static_cast<float>(arm) * kTurn);
    else if (arm == 4)
        matrix.rotateZ(kTurn);
    else
        matrix.rotateZ(4.712389f);
}

// 1.5 x a sine or cosine taken in double precision and rounded to float first.
float swing(double (*wave)(double), float angle) {
    return 1.5f * static_cast<float>(wave(static_cast<double>(angle)));
}

// std::sin is overloaded; this wrapper settles on the double version, which swing takes as a
// function pointer.
double sine(double x) {
    return std::sin(x);
}
double cosine(double x) {
    return std::cos(x);
}

// Offsets in x and y of the five copies, four at the corners of a square and one in the middle.
const float kPositions[5][2] = {
    {-8.333f, -8.333f}, {8.333f, 8.333f}, {8.333f, -8.333f}, {-8.333f, 8.333f}, {0, 0}};

} // namespace

TwisterScene::TwisterScene() : texture(0), basePoints(nullptr), baseNormals(nullptr), speed(2.0f) {}

TwisterScene::~TwisterScene() {
    // Names of a lost context may belong to other objects by now.
    if (contextCurrent()) {
        if (dovik64k::cellshadeTexture != 0) {
            GLuint ramp = dovik64k::cellshadeTexture;
            glDeleteTextures(1, &ramp);
            // Zeroed because the name is shared: a later destructor must not delete it a second
            // time.
            dovik64k::cellshadeTexture = 0;
        }
        if (texture != 0)
            glDeleteTextures(1, &texture);
    }
    delete[] basePoints;
    delete[] baseNormals;
}

// Allocates new arrays without releasing old ones, so the mesh passed in must be empty.
void TwisterScene::buildMesh(dovik64k::Polyhedron& mesh) {
    mesh.pointCount = kPoints;
    mesh.polygonCount = kPolygons;
    mesh.points = new dovik64k::Point3D[kPoints];
    mesh.polygons = new dovik64k::qPolygon[kPolygons];

    dovik64k::Matrix arm;
    for (int r = 0; r < kRings; ++r) {
        // The radius shrinks from 2 at ring 0 to 0 at ring 19 while the height climbs from 0.5 to
        // 11.9, so the last ring's ten points fall together in the tip.
        const float radius = 2.0f * (1.0f - static_cast<float>(r) / 19.0f);
        const float height = 0.6f * static_cast<float>(r) + 0.5f;
        for (int a = 0; a < kArms; ++a) {
            // Ring 10 of arm 3 starts at 600 + 30 = 630.
            const int first = kArms * kRingPoints * r + kRingPoints * a;
            for (int k = 0; k < kRingPoints; ++k) {
                const double w = static_cast<float>(k) * kRingStep;
                mesh.points[first + k].set(static_cast<float>(std::sin(w) * radius), height,
                                           static_cast<float>(std::cos(w) * radius));
            }
            turnArm(a, arm);
            // Turns only the ten points just written, in place; a wider range would turn earlier
            // arms again.
            arm.transform(mesh.points, mesh.points, first, kRingPoints);
        }
    }

    const int nextRing = kArms * kRingPoints;
    for (int p = 0; p < kPolygons; ++p) {
        // The last point of each ten joins back to the first, so p = 69 gives q = 60 and the quad
        // stays on its own arm.
        const int q = p % kRingPoints == kRingPoints - 1 ? p - (kRingPoints - 1) : p + 1;
        dovik64k::qPolygon& quad = mesh.polygons[p];
        quad.count = 4;
        // The order is two points on this ring, then the two facing them on the next, not a walk
        // round the quad's edge.
        quad.indices = new int[4]{p, q, p + nextRing, q + nextRing};
    }
    // Needs the finished points and quads. These normals belong to the straight shape and become
    // the base copy in setup.
    mesh.calcNormals();
}

void TwisterScene::ringMatrix(float s, int ring, dovik64k::Matrix& matrix) {
    // Each ring lags the one before by 0.15 radians, up to 2.85 at ring 19. This lag bends the
    // arms; with the same angles for all rings the figure would turn stiffly.
    const float b = 0.15f * static_cast<float>(ring);
    matrix.reset();
    matrix.rotateX(swing(sine, s - b));
    matrix.rotateY(swing(sine, 0.7f * s - b));
    matrix.rotateZ(swing(cosine, 1.2f * s - b));
}

void TwisterScene::setup(AM::ArchiveManager&) {
    // Built only once, so a second setup cannot copy bent points as the base shape.
    if (mesh.points == nullptr) {
        buildMesh(mesh);
        basePoints = new dovik64k::Point3D[kPoints];
        baseNormals = new dovik64k::Point3D[kPoints];
        for (int i = 0; i < kPoints; ++i) {
            basePoints[i] = mesh.points[i];
            baseNormals[i] = mesh.vertexNormals[i];
        }
    }
    dovik64k::createTexture();
    // A frame at time 0 only bends the mesh, which every frame bends anew.
    HiddenDraw hidden;
    update(0.0f, 0.0f, 0.0f);
}

void TwisterScene::updateSpline(float, const std::string& name, float value) {
    if (name == "speed")
        speed = value / 10.0f;
}

void TwisterScene::twist(float time) {
    // A change of speed moves the whole phase at once: at time 10, going from 2 to 3 jumps from 20
    // to 30.
    const float s = time * speed;
    const int ringPoints = kArms * kRingPoints;
    for (int i = 0; i < kRings; ++i) {
        // One matrix serves all 60 points of the ring across the six arms, so the arms bend
        // together.
        ringMatrix(s, i, matrix);
        // The turn has no translation, so the normals take the same transform.
        matrix.transform(basePoints, mesh.points, ringPoints * i, ringPoints);
        matrix.transform(baseNormals, mesh.vertexNormals, ringPoints * i, ringPoints);
    }
}

void TwisterScene::update(float time, float, float) {
    // A texture name from the old context means nothing in the new one, so the ramp is made before
    // any drawing.
    if (contextReplaced())
        dovik64k::createTexture();

    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With the centres 20 units away and no point more than 11.9 from its centre, depths stay
    // between about 8.1 and 31.9, inside the 1 to 100 range.
    gluPerspective(45.0, 1.3333334f, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);

    twist(time);

    glDisable(GL_TEXTURE_2D);
    // The arms overlap one another, so the depth test switched off above must be on again before
    // the mesh is drawn.
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    for (const float* at : kPositions) {
        // Saving the matrix lets each copy be placed from the origin and not from the previous
        // copy.
        glPushMatrix();
        glTranslatef(at[0], at[1], -20.0f);
        mesh.drawCell();
        glPopMatrix();
    }
}
