/*
 * Keeps the colour of the last "color" trigger and clears to it on every update, black until a
 * trigger comes.
 */
#include "clear.h"

#include "tn_glinclude.h"

#include <cstdlib>

Clear::Clear() : mR(0.0f), mG(0.0f), mB(0.0f) {}

float Clear::colorPiece(const std::string& value, int index) {
    const size_t from = static_cast<size_t>(index) * 3;
    if (from >= value.size())
        return 0.0f;
    // "255128000" gives 1, 128 / 255 and 0. A short last piece is read as it stands, so "12" gives
    // 12 / 255, and a piece that does not begin with a number gives 0.
    const std::string piece = value.substr(from, 3);
    return std::strtol(piece.c_str(), nullptr, 10) / 255.0f;
}

void Clear::executeTrigger(float, const std::string& name, const std::string& value) {
    if (name != "color")
        return;
    mR = colorPiece(value, 0);
    mG = colorPiece(value, 1);
    mB = colorPiece(value, 2);
}

void Clear::update(float, float, float) {
    glClearColor(mR, mG, mB, 1);
    GL_REPORT_ERROR("clear", __LINE__, "glClearColor(mR,mG,mB,1)");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GL_REPORT_ERROR("clear", __LINE__, "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)");
}
