#include "particles.h"

#include "effectrandom.h"
#include "hiddendraw.h"
#include "glowtexels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// This is 5 / 12, so twelve points from -2.5 end at about 2.083, one step short of 2.5.
const float kLatticeStep = 0.41666666f;
const float kStreakRed = 0.2f;
const float kStreakGreen = 0.22f;
const float kStreakBlue = 0.22f;
// A streak's strip before its matrix: x and y, z, texture s and t.
const ClipBatch::Corner kStreak[4] = {
    {-0.2f, 0.2f, 0, 0, 0}, {-0.2f, -0.2f, 0, 0, 1}, {0.2f, 0.2f, 0, 1, 0}, {0.2f, -0.2f, 0, 1, 1}};

// One decaying swell: 3 units a second, never below 1.
void decay(float& swell, float& since, float t) {
    // Each call takes off only the time since the last one, because since moves along: a swell of
    // 2.5 at 10 s is 2.2 at 10.1 s. At 1 it rests until a trigger raises it.
    if (swell > 1.0f) {
        swell -= (t - since) * 3.0f;
        since = t;
        if (swell < 1.0f)
            swell = 1.0f;
    }
}

} // namespace

// Flat: each streak's strip takes its colour unrounded, as one drawn alone does,
// and the frames are those of a draw per streak, every byte.
ParticlesScene::ParticlesScene()
    : enlarge(1.0f), enlargeTime(0.0f), contract(0.0f), contractTime(-1.0f), expand(1.0f), expandTime(0.0f),
      fade(1.0f), endTime(-1.0f), texture(0), points(nullptr), transformed(nullptr),
      streaks(ClipBatch::kStrips, ClipBatch::kPerPrimitive), lastAlpha(0.0f) {}

ParticlesScene::~ParticlesScene() {
    // The name of a lost context may belong to another object by now.
    if (texture && contextCurrent())
        glDeleteTextures(1, &texture);
    delete[] points;
    delete[] transformed;
}

void ParticlesScene::setup(AM::ArchiveManager&) {
    resetTriggers();
    makeTexture();
    placeLattice();
    HiddenDraw hidden;
    beginDrawing(0.0f);
    streaks.drawSpeck(true);
    endDrawing();
}

void ParticlesScene::makeTexture() {
    if (!texture)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<unsigned char> texels(GlowTexels::kSize * GlowTexels::kSize * 3);
    for (int r = 0; r < GlowTexels::kSize; ++r)
        for (int c = 0; c < GlowTexels::kSize; ++c) {
            unsigned char* texel = &texels[(r * GlowTexels::kSize + c) * 3];
            texel[0] = texel[1] = texel[2] = GlowTexels::value(c, r);
        }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GlowTexels::kSize, GlowTexels::kSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded; with GL's default mipmapped minifying filter the texture would be
    // incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL_REPORT_ERROR("particles", __LINE__, "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, ...)");
}

void ParticlesScene::placeLattice() {
    if (!points)
        points = new dovik64k::Point3D[kPoints];
    if (!transformed)
        transformed = new dovik64k::Point3D[kPoints];
    // The outer loop steps z, so a layer is one slice of constant z and its 144 points lie
    // together, as addLayer needs.
    float z = -2.5f;
    for (int i = 0; i < kSide; ++i, z += kLatticeStep) {
        float y = 2.5f;
        for (int j = 0; j < kSide; ++j, y -= kLatticeStep) {
            float x = -2.5f;
            for (int k = 0; k < kSide; ++k, x += kLatticeStep)
                points[i * kLayer + j * kSide + k].set(x, y, z);
        }
    }
}

void ParticlesScene::resetTriggers() {
    enlarge = 1.0f;
    enlargeTime = 0.0f;
    contract = 0.0f;
    contractTime = -1.0f;
    expand = 1.0f;
    expandTime = 0.0f;
    fade = 1.0f;
    endTime = -1.0f;
}

float ParticlesScene::enlarged(float enlarge, float by) {
    // The demo swells its streaks by half. At ten times their size (either
    // way: a negative swell mirrors them) the streaks of the whole lattice
    // already cover the view many times over, added up to white, and a larger
    // swell only costs: at fifty a frame takes almost half a second, and the
    // editor reads its keys only between frames.
    return std::clamp(enlarge + by, -kMostEnlarge, kMostEnlarge);
}

void ParticlesScene::executeTrigger(float t, const std::string& name, const std::string& value) {
    if (name == "enlarge") {
        enlarge = enlarged(enlarge, static_cast<float>(std::strtod(value.c_str(), nullptr)));
        enlargeTime = t;
    } else if (name == "contract") {
        contractTime = t;
    } else if (name == "expand") {
        expand += static_cast<float>(std::strtod(value.c_str(), nullptr));
        expandTime = t;
    } else if (name == "end") {
        endTime = t;
    }
}

void ParticlesScene::advance(float t) {
    decay(enlarge, enlargeTime, t);
    // Grows by 1 a second with no upper limit; a new trigger starts it from 0 again.
    if (contractTime != -1.0f)
        contract = t - contractTime;
    decay(expand, expandTime, t);
    if (endTime != -1.0f) {
        fade = 1.0f - (t - endTime);
        if (fade < 0.0f)
            fade = 0.0f;
    }
}

void ParticlesScene::addLayer(int layer, float t) {
    matrix.reset();
    matrix.rotateX(4.0f * sinf(0.25f * t));
    matrix.rotateY(4.0f * sinf(0.29f * t) * cosf(0.26f * t));
    // Only this angle depends on the layer; the other two turn the whole block alike.
    matrix.rotateZ(4.0f * cosf(sinf(0.4f * t + 0.04f * layer) + 0.22f * t));
    // With no swell or contraction this stays within 2 to 4, and is 3 at time 0.
    const float s = static_cast<float>(expand + contract + 2.0f + std::sin(2.0 * t) * std::cos(1.5 * t));
    matrix.scale(s, s, s);
    matrix.transform(points, transformed, layer * kLayer, kLayer);
    // With enlarge at 1, the strip's 0.4 by 0.4 becomes 4.32 by 1.12.
    const float streakX = static_cast<float>(enlarge * 5.4 * 2.0);
    const float streakY = static_cast<float>(enlarge * 1.4 * 2.0);
    for (int n = layer * kLayer; n < (layer + 1) * kLayer; ++n) {
        const dovik64k::Point3D& p = transformed[n];
        // A random 0.5 at fade 0.5 gives 0.45. The number is drawn even at fade 0, so a frame
        // takes 1728 of them whatever the fade.
        const float alpha = static_cast<float>(1.0 - 0.2 * randomUnit()) * fade;
        StackMatrix place = streaks.modelview();
        place.translate(2.0f * p.x, p.y, p.z);
        place.scale(streakX, streakY, enlarge);
        streaks.add(streaks.through(place), kStreak, kStreakRed, kStreakGreen, kStreakBlue, alpha);
        lastAlpha = alpha;
    }
}

void ParticlesScene::beginDrawing(float t) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    // Added light gives the same sum in any order, so the streaks need neither sorting nor a depth
    // test.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLoadIdentity();
    glTranslatef(static_cast<float>(2.0 * std::sin(1.6 * t)), 0.0f,
                 static_cast<float>(5.0 * std::cos(2.0 * t) - 30.0));
}

void ParticlesScene::endDrawing() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

void ParticlesScene::update(float t, float, float) {
    if (contextReplaced()) {
        // The old name went with the lost context.
        texture = 0;
        makeTexture();
    }
    advance(t);
    beginDrawing(t);
    streaks.begin();
    for (int layer = 0; layer < kSide; ++layer)
        addLayer(layer, t);
    streaks.draw(true);
    // What the last streak's colour and the strip's last corner leave.
    glColor4f(kStreakRed, kStreakGreen, kStreakBlue, lastAlpha);
    glTexCoord2f(1, 1);
    endDrawing();
}
