// "katedral": a nave of stone under a barrel vault, pillars in two rows, stained
// glass in the walls, a turning chandelier and a gilded altar at the far end,
// above which the node "metaball" waits for the blobs. The camera circles the
// altar and comes back to where it started, for ever.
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
const int kHeld = TrackBlenderFloat::ExtrapolationConstant;
const int kCyclic = TrackBlenderFloat::ExtrapolationCyclic;

const float kHalfWidth = 8.0f;
const float kWallHeight = 12.0f;
const float kFront = 20.0f; // the entrance wall
const float kBack = -30.0f; // the altar wall
const Vector3f kMetaball(0.0f, 3.3f, -21.0f);

// The floor and the hall are cut into pieces along the nave (and the hall into
// its two sides), so that what lies behind the circling camera is culled.
const int kFloorCells[3] = {1, 1, 5};
const int kHallCells[3] = {2, 1, 5};

std::vector<std::string> buildFloor(y3d::Manager& file) {
    MeshBuilder floor(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    floor.addSheet(16, 40, [](float s, float t, Vertex& v) {
        v.position = Vector3f(-kHalfWidth + 2 * kHalfWidth * s, 0.0f, kFront + (kBack - kFront) * t);
        v.normal = Vector3f(0, 1, 0);
        v.u = s * 4.0f;
        v.v = t * 12.5f;
    });
    return finishPieces(file, "floor", {{&floor, "marble"}}, kFloorCells);
}

// Side walls, end walls and the barrel vault, all facing into the nave.
std::vector<std::string> buildHall(y3d::Manager& file) {
    MeshBuilder walls(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    const float length = kFront - kBack;
    for (int side = -1; side <= 1; side += 2) {
        walls.addSheet(25, 6, [side, length](float s, float t, Vertex& v) {
            // The west wall (side -1) runs from the entrance to the altar, the east one back.
            const float z = side < 0 ? kFront - length * s : kBack + length * s;
            v.position = Vector3f(side * kHalfWidth, kWallHeight * t, z);
            v.normal = Vector3f(-static_cast<float>(side), 0, 0);
            v.u = s * 12.5f;
            v.v = t * 3.0f;
        });
    }
    for (int end = -1; end <= 1; end += 2) {
        const float z = end < 0 ? kBack : kFront;
        walls.addSheet(8, 10, [end, z](float s, float t, Vertex& v) {
            // Up to the crown of the vault; above the wall the sheet narrows to the arch.
            const float height = kWallHeight + 8.0f;
            const float y = height * t;
            float x = -kHalfWidth + 2 * kHalfWidth * s;
            if (y > kWallHeight) {
                const float rise = (y - kWallHeight) / 8.0f;
                x *= std::sqrt(std::max(0.0f, 1.0f - rise * rise));
            }
            v.position = Vector3f(end < 0 ? x : -x, y, z);
            v.normal = Vector3f(0, 0, -static_cast<float>(end));
            v.u = s * 4.0f;
            v.v = t * 5.0f;
        });
    }
    MeshBuilder vault(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    vault.addSheet(16, 25, [length](float s, float t, Vertex& v) {
        const float a = kPi * s; // from the east springing over the crown to the west
        const Vector3f out(std::cos(a), std::sin(a), 0.0f);
        v.position = Vector3f(kHalfWidth * out.x, kWallHeight + 8.0f * out.y, kFront - length * t);
        v.normal = Vector3f(-out.x, -out.y, 0.0f);
        v.u = s * 6.0f;
        v.v = t * 12.5f;
    });
    return finishPieces(file, "hall", {{&walls, "stone"}, {&vault, "vault"}}, kHallCells);
}

// A round pillar turned from a profile: base, shaft and capital.
void buildPillar(y3d::Manager& file) {
    const float profile[][2] = {{0.0f, 0.95f},  {0.35f, 0.95f}, {0.45f, 0.75f}, {0.7f, 0.6f},
                                {10.8f, 0.55f}, {11.1f, 0.8f},  {11.5f, 0.95f}, {12.0f, 0.95f}};
    const int rows = sizeof(profile) / sizeof(profile[0]) - 1;
    const int segments = 32;
    MeshBuilder pillar(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    pillar.addSheet(segments, rows, [&](float s, float t, Vertex& v) {
        const int row = static_cast<int>(std::lround(t * rows));
        const float a = 2 * kPi * s;
        const float r = profile[row][1];
        v.position = Vector3f(r * std::cos(a), profile[row][0], -r * std::sin(a));
        v.u = s * 3.0f;
        v.v = profile[row][0] / 4.0f;
    });
    pillar.computeSmoothNormals();
    finishMesh(file.addMesh("pillar"), {{&pillar, "stone"}});
}

// A pane of glass, drawn unlit: it glows whatever the lights do.
void buildWindow(y3d::Manager& file, const char* name, float width, float height) {
    MeshBuilder pane(MeshBuilder::kPositions | MeshBuilder::kUV);
    pane.addSheet(1, 1, [width, height](float s, float t, Vertex& v) {
        v.position = Vector3f(width * (s - 0.5f), height * t, 0.0f);
        v.u = s;
        v.v = 1.0f - t;
    });
    finishMesh(file.addMesh(name), {{&pane, "glass"}});
}

// Three steps of marble under a gilded table.
void buildAltar(y3d::Manager& file) {
    MeshBuilder steps(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    for (int i = 0; i < 3; ++i) {
        const float w = 4.2f - i * 0.9f, d = 3.4f - i * 0.7f;
        steps.addBox(Vector3f(-w, 0.3f * i, -d), Vector3f(w, 0.3f * (i + 1), d), 1.0f + i);
    }
    MeshBuilder table(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    table.addBox(Vector3f(-1.8f, 0.9f, -0.8f), Vector3f(1.8f, 1.9f, 0.8f), 2.0f);
    table.addBox(Vector3f(-2.0f, 1.9f, -1.0f), Vector3f(2.0f, 2.05f, 1.0f), 2.0f);
    finishMesh(file.addMesh("altar"), {{&steps, "marble"}, {&table, "gold"}});
}

// A ring of gilded links with candles, hanging from chains.
void buildChandelier(y3d::Manager& file) {
    MeshBuilder ring(MeshBuilder::kPositions | MeshBuilder::kNormals | MeshBuilder::kUV);
    const int links = 16;
    for (int i = 0; i < links; ++i) {
        const float a = 2 * kPi * i / links;
        const Vector3f c(2.2f * std::cos(a), 0.0f, 2.2f * std::sin(a));
        ring.addBox(c - Vector3f(0.25f, 0.08f, 0.25f), c + Vector3f(0.25f, 0.08f, 0.25f), 1.0f);
        if (i % 4 == 0)
            ring.addBox(c * 0.5f - Vector3f(0.03f, 0.0f, 0.03f), c * 0.5f + Vector3f(0.03f, 4.0f, 0.03f),
                        1.0f);
    }
    for (int i = 0; i < links; i += 2) {
        const float a = 2 * kPi * i / links;
        const Vector3f c(2.2f * std::cos(a), 0.08f, 2.2f * std::sin(a));
        ring.addBox(c - Vector3f(0.07f, 0.0f, 0.07f), c + Vector3f(0.07f, 0.5f, 0.07f), 1.0f);
    }
    MeshBuilder flames(MeshBuilder::kPositions);
    for (int i = 0; i < links; i += 2) {
        const float a = 2 * kPi * i / links;
        const Vector3f c(2.2f * std::cos(a), 0.6f, 2.2f * std::sin(a));
        const int base = flames.addVertex(c, Vector3f(), 0, 0);
        const int tip = flames.addVertex(c + Vector3f(0, 0.3f, 0), Vector3f(), 0, 0);
        const int left = flames.addVertex(c + Vector3f(-0.06f, 0.1f, 0), Vector3f(), 0, 0);
        const int right = flames.addVertex(c + Vector3f(0.06f, 0.1f, 0), Vector3f(), 0, 0);
        const int front = flames.addVertex(c + Vector3f(0, 0.1f, 0.06f), Vector3f(), 0, 0);
        const int back = flames.addVertex(c + Vector3f(0, 0.1f, -0.06f), Vector3f(), 0, 0);
        // Both windings, so the flame shows from every side.
        flames.addTriangle(base, right, tip);
        flames.addTriangle(base, tip, right);
        flames.addTriangle(base, left, tip);
        flames.addTriangle(base, tip, left);
        flames.addTriangle(base, front, tip);
        flames.addTriangle(base, tip, front);
        flames.addTriangle(base, back, tip);
        flames.addTriangle(base, tip, back);
    }
    finishMesh(file.addMesh("chandelier"), {{&ring, "gold"}});
    finishMesh(file.addMesh("flames"), {{&flames, "flame"}});
}

void buildMaterials(SceneOutput& out) {
    out.addPicture("marble", "katedral_floor.png", floorTexture());
    out.addPicture("stone", "katedral_stone.png", stoneTexture());
    out.addPicture("glass", "katedral_glass.png", glassTexture());
    out.addPicture("gold", "katedral_gold.png", goldTexture());
    y3d::Manager& f = out.file;
    addMaterial(
        f, "marble",
        {{1, 1, 1, 1}, {0.32f, 0.32f, 0.34f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 1}, 90, false, "marble"});
    addMaterial(f, "stone",
                {{1, 0.97f, 0.92f, 1},
                 {0.3f, 0.28f, 0.27f, 1},
                 {0.05f, 0.05f, 0.05f, 1},
                 {0, 0, 0, 1},
                 8,
                 false,
                 "stone"});
    addMaterial(
        f, "vault",
        {{0.85f, 0.85f, 0.95f, 1}, {0.2f, 0.2f, 0.27f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 4, false, "stone"});
    addMaterial(f, "glass", {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, true, "glass"});
    addMaterial(f, "gold",
                {{1, 0.9f, 0.6f, 1},
                 {0.5f, 0.4f, 0.2f, 1},
                 {1, 0.9f, 0.6f, 1},
                 {0.08f, 0.05f, 0, 1},
                 120,
                 false,
                 "gold"});
    addMaterial(f, "flame",
                {{1.0f, 0.85f, 0.4f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, true, nullptr});
}

void buildTree(y3d::Scene& scene, const std::vector<std::string>& floor, const std::vector<std::string>& hall) {
    y3d::Camera* camera = scene.addChild(new y3d::Camera("pilgrim"));
    camera->mLens.mValue.mBaseValue = 0.9f;
    // Dense shots keep the altar centred between keys; the loop closes at 40 s.
    std::vector<Shot> shots;
    for (int i = 0; i <= 20; ++i) {
        const float t = 2.0f * i;
        const float a = 2 * kPi * t / 40.0f;
        shots.push_back(
            {t, Vector3f(3.5f * std::sin(a), 4.5f + 1.2f * std::sin(2 * a), -3.5f + 8.5f * std::cos(2 * a)),
             kMetaball});
    }
    setFlight(*camera, shots, kCyclic);

    for (const std::string& piece : floor)
        instance(scene, piece, piece, Vector3f());
    for (const std::string& piece : hall)
        instance(scene, piece, piece, Vector3f());
    for (int i = 0; i < 5; ++i) {
        const float z = 12.0f - i * 8.0f;
        instance(scene, "pillar west " + std::to_string(i + 1), "pillar", Vector3f(-5.2f, 0, z));
        instance(scene, "pillar east " + std::to_string(i + 1), "pillar", Vector3f(5.2f, 0, z));
    }
    for (int i = 0; i < 4; ++i) {
        const float z = 8.0f - i * 8.0f;
        // Blender's z turn is our turn about the vertical.
        instance(scene, "window west " + std::to_string(i + 1), "window",
                 Vector3f(-kHalfWidth + 0.02f, 4.0f, z), Vector3f(0, 0, kPi / 2));
        instance(scene, "window east " + std::to_string(i + 1), "window",
                 Vector3f(kHalfWidth - 0.02f, 4.0f, z), Vector3f(0, 0, -kPi / 2));
    }
    instance(scene, "rose window", "rose", Vector3f(0, 11.0f, kBack + 0.02f));
    instance(scene, "altar", "altar", Vector3f(0, 0, -21.0f));

    // The blobs of the metaball effect float above the altar, in this frame,
    // grown so that they read from across the nave.
    y3d::Dummy* metaball = scene.addChild(new y3d::Dummy("metaball"));
    place(*metaball, kMetaball);
    metaball->setScale(Vector3f(1.8f, 1.8f, 1.8f));

    // The chandelier turns; its ring, candles and light ride along unmoved.
    y3d::Dummy* chandelier = scene.addChild(new y3d::Dummy("chandelier"));
    place(*chandelier, Vector3f(0, 8.0f, -6.0f));
    setLinear(chandelier->mRotation.mZ, {{0, 0}, {30, 2 * kPi}}, kCyclic);
    instance(*chandelier, "chandelier ring", "chandelier", Vector3f());
    instance(*chandelier, "candles", "flames", Vector3f());
    y3d::Light* candle = light(*chandelier, "candle light", Vector3f(0, -0.5f, 0), 1.0f, 0.75f, 0.45f, 9.0f);
    setBezier(candle->mColor.mG, {{0, 0.75f}, {0.4f, 0.65f}, {0.7f, 0.78f}, {1.1f, 0.75f}}, kCyclic);

    light(scene, "altar light", Vector3f(0, 7.0f, -19.0f), 1.0f, 0.92f, 0.75f, 10.0f);
    light(scene, "west glass", Vector3f(-6.0f, 8.0f, -4.0f), 0.35f, 0.45f, 0.95f, 12.0f);
    light(scene, "east glass", Vector3f(6.0f, 8.0f, 4.0f), 0.85f, 0.35f, 0.6f, 12.0f);
    y3d::Light* nave = light(scene, "nave", Vector3f(0, 10.0f, 14.0f), 0.5f, 0.5f, 0.55f, 22.0f);
    setBezier(nave->mDistance.mValue, {{0, 22.0f}, {20, 16.0f}, {40, 22.0f}}, kHeld);
}

} // namespace

void buildKatedral(SceneOutput& out) {
    out.descriptionName = "katedral.xml";
    out.sceneFileName = "katedral.y3d";
    out.sceneName = "katedral";
    buildMaterials(out);
    const std::vector<std::string> floor = buildFloor(out.file);
    const std::vector<std::string> hall = buildHall(out.file);
    buildPillar(out.file);
    buildWindow(out.file, "window", 2.2f, 5.0f);
    buildWindow(out.file, "rose", 6.0f, 6.0f);
    buildAltar(out.file);
    buildChandelier(out.file);
    buildTree(*out.file.addScene("katedral"), floor, hall);
}

} // namespace Scenes
