// "avgrund": a chasm of layered rock over a river of lava. The camera comes in
// over the rim, passes under a swaying rope bridge and sinks between floating
// boulders and crystal clusters towards the glow below.
#include "sc_meshbuilder.h"
#include "sc_noise.h"
#include "sc_scene.h"
#include "sc_textures.h"
#include "sc_tracks.h"

#include "y3d.h"

#include <cmath>
#include <string>
#include <vector>

namespace Scenes {
namespace {

using MathBase::Vector3f;
using y3d::TrackBlenderFloat;

const float kPi = 3.14159265f;
// Beyond its last key a held track keeps that key's value, while a cyclic one starts over. A
// cyclic track that must not jump therefore ends on the value, or the angle, it began with.
const int kHeld = TrackBlenderFloat::ExtrapolationConstant;
const int kCyclic = TrackBlenderFloat::ExtrapolationCyclic;

const float kTop = 12.0f;     // the rim
const float kBottom = -60.0f; // the lava
const float kNear = 60.0f;    // the chasm runs from z = kNear to kFar
const float kFar = -100.0f;
const int kCliffCells[3] = {1, 3, 8}; // across, up and along the chasm

// Half the chasm's width at height y: narrow in the middle, wider at the rim.
float halfWidth(float y) {
    // depth is 0 at the rim and 1 at the lava. The sine narrows the middle and the last term
    // widens the way down: 7 at the rim, 7 - 2.5 + 0.75 = 5.25 halfway, 8.5 at the lava.
    const float depth = (kTop - y) / (kTop - kBottom);
    return 7.0f - 2.5f * std::sin(depth * kPi) + 1.5f * depth;
}

// The left wall, facing +x into the chasm, rising into a plateau at the rim. It
// is cut into pieces along the chasm and up the wall, so that the parts behind
// and beside the descending camera are culled. Returns the pieces' names.
std::vector<std::string> buildCliff(y3d::Manager& file) {
    const Noise noise(11);
    MeshBuilder wall(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    const float plateau = 0.86f;
    // s runs along the chasm from kNear to kFar and t up the wall. The visible side follows from
    // the two directions, -z crossed with +y giving +x, so reversing just one of them would turn
    // the wall's face away from the chasm.
    wall.addSheet(80, 48, [&](float s, float t, Vertex& v) {
        const float z = kNear + (kFar - kNear) * s;
        float x, y;
        if (t < plateau) {
            // Climbs from -62 to 12. Starting 2 below the lava hides the wall's lower edge under
            // the surface.
            y = kBottom - 2.0f + (kTop + 2.0f - kBottom) * (t / plateau);
            // floor, unlike truncation, rounds down below zero too, so y - ledge stays within 0 to
            // 9. The sixth power keeps the shelf flat until just under the next ledge: at y = -10
            // the ledge is -18, 8/9 to the sixth is 0.49 and the rock juts out by 0.59, while
            // halfway up it is only 0.02.
            const float ledge = std::floor(y / 9.0f) * 9.0f;
            const float shelf = 1.2f * std::pow(std::fmod(y - ledge, 9.0f) / 9.0f, 6.0f);
            x = -halfWidth(y) - 2.2f * noise.fractal(z * 0.08f, y * 0.08f, 4) + shelf;
        } else {
            const float f = (t - plateau) / (1.0f - plateau);
            y = kTop + 0.8f * noise.fractal(z * 0.1f, f * 3.0f, 3);
            // Samples the noise at kTop, the height where the wall stops, so that at f = 0 the
            // plateau starts from the x the wall has reached. From there it runs 40 units away
            // from the chasm.
            x = -halfWidth(kTop) - 2.2f * noise.fractal(z * 0.08f, kTop * 0.08f, 4) - f * 40.0f;
        }
        v.position = Vector3f(x, y, z);
        v.u = s * 19.0f;
        v.v = t * 9.0f;
    });
    wall.computeSmoothNormals();
    return finishPieces(file, "cliff", {{&wall, "rock"}}, kCliffCells);
}

void buildLava(y3d::Manager& file) {
    MeshBuilder lava(MeshBuilder::kPositions | MeshBuilder::kUV);
    lava.addSheet(6, 20, [](float s, float t, Vertex& v) {
        // z falls as t grows so that the sheet faces up. It reaches 16 to either side, against a
        // half width of 8.5 at this height, which leaves room for the noise in the walls.
        v.position = Vector3f(-16.0f + 32.0f * s, kBottom, kNear - (kNear - kFar) * t);
        v.u = s * 3.0f;
        v.v = t * 10.0f;
    });
    finishMesh(file.addMesh("lava"), {{&lava, "lava"}});
}

// A lumpy rock: a sphere pushed in and out by noise.
void buildBoulder(y3d::Manager& file) {
    const Noise noise(23);
    MeshBuilder rock(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    rock.addSheet(16, 10, [&](float s, float t, Vertex& v) {
        const float theta = s * 2 * kPi, phi = (t - 0.5f) * kPi;
        Vector3f d(std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta));
        const float seam = std::min(s, 1.0f - s) * 4.0f; // equal radius where the sheet closes
        // The direction times 1.5 lies between -1.5 and 1.5; adding 5 keeps the noise coordinates
        // positive, between 3.5 and 6.5.
        const float lump = noise.fractal3(d.x * 1.5f + 5, d.y * 1.5f + 5, d.z * 1.5f + 5, 3);
        // The lumps fade in over the first quarter of the turn and out over the last: at s = 0.1
        // they have 40% of their strength, at s = 0 and s = 1 none, and the radius is exactly 1.
        const float radius = 1.0f + 0.45f * (lump - 0.5f) * std::min(1.0f, seam);
        // Flattened on top and drawn out below, like a rock torn loose. Both factors meet at d.y =
        // 0, so the change leaves no step.
        v.position = Vector3f(d.x * radius * 1.3f, d.y * radius * (d.y > 0 ? 0.8f : 1.4f), d.z * radius);
        v.u = s * 3.0f;
        v.v = t * 2.0f;
    });
    rock.computeSmoothNormals();
    finishMesh(file.addMesh("boulder"), {{&rock, "rock"}});
}

// A cluster of six-sided crystals, faceted: every corner its own vertex.
void buildCrystals(y3d::Manager& file) {
    Random random(5);
    MeshBuilder crystals(MeshBuilder::kPositions | MeshBuilder::kNormals);
    for (int k = 0; k < 7; ++k) {
        const float length = random.range(1.2f, 3.2f), radius = random.range(0.18f, 0.38f);
        const float tiltX = random.range(-0.7f, 0.7f), tiltZ = random.range(-0.7f, 0.7f);
        const Vector3f base(random.range(-0.6f, 0.6f), 0.0f, random.range(-0.6f, 0.6f));
        const Vector3f axis = Vector3f(tiltX, 1.0f, tiltZ) * (1.0f / Vector3f(tiltX, 1.0f, tiltZ).length());
        // The axis always has an upward part, so it is never parallel to z and this cross product
        // can't be zero. side and other then span the plane across the crystal.
        const Vector3f side = axis.cross(Vector3f(0, 0, 1)) * (1.0f / axis.cross(Vector3f(0, 0, 1)).length());
        const Vector3f other = side.cross(axis);
        // Each crystal adds 13 vertices from here on: for corner i the lower one at first + 2 * i
        // and the upper one right after it, then the tip. The indices below rely on that order.
        const int first = static_cast<int>(crystals.vertexCount());
        for (int i = 0; i < 6; ++i) {
            const float a = i * kPi / 3.0f;
            const Vector3f ring = side * (std::cos(a) * radius) + other * (std::sin(a) * radius);
            crystals.addVertex(base + ring, Vector3f(), 0, 0);
            crystals.addVertex(base + ring + axis * length, Vector3f(), 0, 0);
        }
        const int tip = crystals.addVertex(base + axis * (length + radius * 2.5f), Vector3f(), 0, 0);
        for (int i = 0; i < 6; ++i) {
            const int j = (i + 1) % 6;
            // side, other, axis turn the ring so that these run counter-clockwise from outside.
            crystals.addQuad(first + 2 * i, first + 2 * i + 1, first + 2 * j + 1, first + 2 * j);
            crystals.addTriangle(first + 2 * i + 1, tip, first + 2 * j + 1);
        }
    }
    // The corners were added with empty normals and are shared between faces; this must come after
    // the last triangle, so that each crystal has its faces complete.
    crystals.makeFaceted();
    finishMesh(file.addMesh("crystals"), {{&crystals, "crystal"}});
}

// Planks on two ropes spanning the chasm, centred on the bridge's origin.
void buildBridge(y3d::Manager& file) {
    MeshBuilder planks(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    MeshBuilder ropes(MeshBuilder::kPositions | MeshBuilder::kNormals);
    const int count = 34;
    for (int i = 0; i < count; ++i) {
        const float x = -9.5f + 19.0f * (i + 0.5f) / count;
        // A parabola: 1.2 below the ends at the middle, 0 at x = 9.5 and x = -9.5. The planks are
        // 0.44 wide and about 0.56 apart, which leaves gaps between them.
        const float sag = -1.2f * (1.0f - (x / 9.5f) * (x / 9.5f));
        // Shifts the plank along z by at most 0.03, so that the edges don't line up.
        const float twist = 0.03f * std::sin(i * 2.3f);
        planks.addBox(Vector3f(x - 0.22f, sag - 0.06f, -0.8f + twist),
                      Vector3f(x + 0.22f, sag + 0.06f, 0.8f + twist), 1.0f);
    }
    const int segments = 24;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < segments; ++i) {
            const float x0 = -10.0f + 20.0f * i / segments, x1 = -10.0f + 20.0f * (i + 1) / segments;
            const float xm = (x0 + x1) * 0.5f;
            // Each piece of rope is a level box at the height of its midpoint, so the curve is
            // made of 24 small steps.
            const float sag = -1.2f * (1.0f - (xm / 10.0f) * (xm / 10.0f));
            ropes.addBox(Vector3f(x0, sag + 0.75f, side * 0.85f - 0.04f),
                         Vector3f(x1, sag + 0.83f, side * 0.85f + 0.04f), 1.0f);
            // Takes segments 1, 4, 7 up to 22, eight uprights a side and evenly placed about the
            // middle. Each rises 0.8 from plank height and so ends inside the rope box, which
            // spans 0.75 to 0.83.
            if (i % 3 == 1)
                ropes.addBox(Vector3f(xm - 0.03f, sag, side * 0.85f - 0.03f),
                             Vector3f(xm + 0.03f, sag + 0.8f, side * 0.85f + 0.03f), 1.0f);
        }
    }
    finishMesh(file.addMesh("bridge"), {{&planks, "wood"}, {&ropes, "rope"}});
}

// Sparks: small triangles scattered through a column of air, positions only.
void buildEmbers(y3d::Manager& file) {
    Random random(77);
    MeshBuilder embers(MeshBuilder::kPositions);
    for (int i = 0; i < 260; ++i) {
        // The column is 30 high, the same distance the instances in buildTree climb in one loop
        // and are stacked apart; change them together.
        const Vector3f c(random.range(-6.0f, 6.0f), random.range(0.0f, 30.0f), random.range(-45.0f, 15.0f));
        const float size = random.range(0.05f, 0.14f);
        const Vector3f a(random.range(-1, 1), random.range(-1, 1), random.range(-1, 1));
        const Vector3f b(random.range(-1, 1), random.range(-1, 1), random.range(-1, 1));
        const int p = embers.addVertex(c, Vector3f(), 0, 0);
        const int q = embers.addVertex(c + a * size, Vector3f(), 0, 0);
        const int r = embers.addVertex(c + b * size, Vector3f(), 0, 0);
        // Both windings, so that a spark shows from either side.
        embers.addTriangle(p, q, r);
        embers.addTriangle(p, r, q);
    }
    finishMesh(file.addMesh("embers"), {{&embers, "ember"}});
}

void buildLantern(y3d::Manager& file) {
    MeshBuilder lantern(MeshBuilder::kPositions);
    lantern.addBox(Vector3f(-0.12f, -0.18f, -0.12f), Vector3f(0.12f, 0.18f, 0.12f), 1.0f);
    finishMesh(file.addMesh("lantern"), {{&lantern, "flame"}});
}

// Ties names together: a material finds its picture by the name given to addPicture, and the
// meshes name these materials. Here the textured materials go to meshes with texture coordinates,
// and the ones flagged true (lava, ember, flame) to meshes built without normals, so a change to a
// material may need one to its mesh.
void buildMaterials(SceneOutput& out) {
    out.addPicture("rock", "avgrund_rock.png", rockTexture());
    out.addPicture("lava", "avgrund_lava.png", lavaTexture());
    out.addPicture("wood", "avgrund_wood.png", woodTexture());
    y3d::Manager& f = out.file;
    addMaterial(
        f, "rock",
        {{1, 1, 1, 1}, {0.5f, 0.45f, 0.42f, 1}, {0.15f, 0.13f, 0.12f, 1}, {0, 0, 0, 1}, 20, false, "rock"});
    addMaterial(f, "lava", {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, true, "lava"});
    addMaterial(
        f, "wood",
        {{1, 0.95f, 0.9f, 1}, {0.6f, 0.5f, 0.4f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 1}, 10, false, "wood"});
    addMaterial(
        f, "rope",
        {{0.45f, 0.33f, 0.2f, 1}, {0.3f, 0.22f, 0.15f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 5, false, nullptr});
    addMaterial(f, "crystal",
                {{0.3f, 0.85f, 0.95f, 1},
                 {0.2f, 0.5f, 0.6f, 1},
                 {1, 1, 1, 1},
                 {0.05f, 0.25f, 0.35f, 1},
                 180,
                 false,
                 nullptr});
    addMaterial(f, "ember",
                {{1.0f, 0.55f, 0.15f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, true, nullptr});
    addMaterial(f, "flame",
                {{1.0f, 0.85f, 0.45f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, true, nullptr});
}

void buildTree(y3d::Scene& scene, const std::vector<std::string>& cliff) {
    y3d::Camera* camera = scene.addChild(new y3d::Camera("descent"));
    camera->mLens.mValue.mKeys.clear();
    setLinear(camera->mLens.mValue, {{0.0f, 0.95f}, {30.0f, 0.85f}, {46.0f, 1.05f}}, kHeld);
    // Each shot is a time, the eye and the point looked at. The eye starts 10 above the rim, is
    // below the bridge's height of 2 by 16 s, and ends 10 above the lava, looking back up. The
    // lens track ends at the same 46 s, and both then hold.
    setFlight(*camera,
              {{0.0f, Vector3f(0, 22, 44), Vector3f(0, 2, -5)},
               {9.0f, Vector3f(3, 8, 16), Vector3f(0, 0, -8)},
               {16.0f, Vector3f(-1, -3, -3), Vector3f(1, -14, -24)},
               {25.0f, Vector3f(2, -22, -16), Vector3f(-1, -46, -38)},
               {35.0f, Vector3f(-2, -43, -34), Vector3f(0, -56, -58)},
               {46.0f, Vector3f(0, -50, -48), Vector3f(0, -30, -12)}},
              kHeld);

    for (size_t i = 0; i < cliff.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        instance(scene, "west wall " + number, cliff[i], Vector3f());
        // The east wall is the west one mirrored, and shifted so the two do not match.
        y3d::MeshInstance* east = instance(scene, "east wall " + number, cliff[i], Vector3f(0, 0, -14));
        // The shift makes this wall run from z = 46 to -114. The camera starts at z = 44, looking
        // towards falling z, so the wall's near edge stays behind it.
        east->setScale(Vector3f(-1.0f, 1.0f, 1.0f));
    }
    instance(scene, "lava river", "lava", Vector3f());

    // The bridge sways; its planks hang from it unmoved, and so does the lantern.
    y3d::Dummy* bridge = scene.addChild(new y3d::Dummy("bridge"));
    place(*bridge, Vector3f(0, 2, -5), Vector3f(0, 0, 0.05f));
    setBezier(bridge->mRotation.mX, {{0, 0}, {2.5f, 0.07f}, {5, 0}, {7.5f, -0.07f}, {10, 0}}, kCyclic);
    instance(*bridge, "planks", "bridge", Vector3f());
    // The ropes pass about 0.4 below the bridge's origin here, so the lantern hangs just beneath
    // one of them. Its light is its child and swings with it.
    y3d::MeshInstance* lantern = instance(*bridge, "lantern", "lantern", Vector3f(1.5f, -0.8f, 0.9f));
    y3d::Light* glow = light(*lantern, "lantern light", Vector3f(0, 0, 0), 1.0f, 0.75f, 0.4f, 6.0f);
    setLinear(glow->mColor.mR, {{0, 1.0f}, {0.3f, 0.8f}, {0.5f, 1.0f}, {0.9f, 0.85f}, {1.2f, 1.0f}}, kCyclic);

    Random random(9);
    for (int i = 0; i < 6; ++i) {
        // Each boulder lies 7 lower and 7.5 further along than the last, so they line the camera's
        // way down.
        const Vector3f at(random.range(-3.0f, 3.0f), -8.0f - i * 7.0f, -4.0f - i * 7.5f);
        y3d::MeshInstance* rock =
            instance(scene, "boulder " + std::to_string(i + 1), "boulder", at,
                     Vector3f(random.range(0, 3), random.range(0, 3), random.range(0, 3)));
        const float bob = random.range(0.6f, 1.4f), period = random.range(6.0f, 9.0f);
        // The keys hold the height itself, not an offset, so they are written around at.y.
        setBezier(rock->mLocation.mY, {{0, at.y}, {period * 0.5f, at.y + bob}, {period, at.y}}, kCyclic);
        // A whole turn either way ends at the angle it began with, so the loop doesn't show. It
        // takes four bobs, 24 to 36 s.
        const float spin = random.next() < 0.5f ? -2 * kPi : 2 * kPi;
        setLinear(rock->mRotation.mZ, {{0, 0}, {period * 4, spin}}, kCyclic);
    }

    const Vector3f crystalSpots[5] = {Vector3f(-5.6f, -14, -12), Vector3f(-5.2f, -33, -30),
                                      Vector3f(4.9f, -24, -6), Vector3f(4.5f, -47, -44),
                                      Vector3f(-6.5f, -52, -50)};
    for (int i = 0; i < 5; ++i) {
        const float lean = crystalSpots[i].x < 0 ? -0.9f : 0.9f;
        instance(scene, "crystals " + std::to_string(i + 1), "crystals", crystalSpots[i],
                 Vector3f(0, lean, i * 1.3f));
    }

    for (int i = 0; i < 2; ++i) {
        y3d::MeshInstance* sparks =
            instance(scene, "embers " + std::to_string(i + 1), "embers", Vector3f(0, kBottom - 30.0f * i, 0));
        // Copy 0 climbs from -90 to -60 while copy 1 climbs from -60 to -30. When the loop
        // restarts, copy 1 is back exactly where copy 0 had arrived, and as both show the same
        // mesh the sparks just above the lava carry on without a break.
        setLinear(sparks->mLocation.mY, {{0, kBottom - 30.0f + 30.0f * i}, {12, kBottom + 30.0f * i}},
                  kCyclic);
    }

    light(scene, "lava glow", Vector3f(0, -50, -12), 1.0f, 0.45f, 0.15f, 30.0f);
    // Sits 2 below the point where the camera ends, so its slow pulse in green colours the last
    // shots.
    y3d::Light* deep = light(scene, "deep glow", Vector3f(0, -52, -48), 1.0f, 0.35f, 0.08f, 22.0f);
    setBezier(deep->mColor.mG, {{0, 0.35f}, {1.5f, 0.5f}, {3, 0.35f}}, kCyclic);
    light(scene, "sky", Vector3f(-10, 45, 20), 0.45f, 0.5f, 0.65f, 70.0f);
}

} // namespace

// buildTree comes last because it places the meshes by name, and the names of the cliff's pieces
// are known only once buildCliff has cut them.
void buildAvgrund(SceneOutput& out) {
    out.descriptionName = "avgrund.xml";
    out.sceneFileName = "avgrund.y3d";
    out.sceneName = "avgrund";
    buildMaterials(out);
    const std::vector<std::string> cliff = buildCliff(out.file);
    buildLava(out.file);
    buildBoulder(out.file);
    buildCrystals(out.file);
    buildBridge(out.file);
    buildEmbers(out.file);
    buildLantern(out.file);
    buildTree(*out.file.addScene("avgrund"), cliff);
}

} // namespace Scenes
