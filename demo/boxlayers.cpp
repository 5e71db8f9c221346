/*
 * Gives each box a layer as it is added, then lists the boxes layer by layer. The calls go in a
 * fixed order: reset, add for every box, then sort, and only after that do order, first and
 * startsPart hold for these boxes.
 */
#include "boxlayers.h"

#include <algorithm>

void BoxLayers::reset(int width, int height) {
    // Rounded up so that a partly covered cell counts: a width of 20 gives 27 / 8 = 3 columns.
    mColumns = std::max(0, (width + kCell - 1) / kCell);
    mRows = std::max(0, (height + kCell - 1) / kCell);
    mTop.assign(static_cast<size_t>(mColumns) * mRows, 0);
    mLayerOf.clear();
    mOrder.clear();
    mFirst.clear();
    mStartsPart.clear();
    mLayers = 0;
}

int BoxLayers::add(const Box::Rect& footprint) {
    int layer = 0;
    const int c0 = std::max(0, footprint.x0 / kCell), c1 = std::min(mColumns - 1, footprint.x1 / kCell);
    const int r0 = std::max(0, footprint.y0 / kCell), r1 = std::min(mRows - 1, footprint.y1 / kCell);
    // A footprint that touches no cell stays in layer 0 and leaves the grid alone, so it never
    // pushes a later box up.
    const bool touches = !footprint.empty() && c0 <= c1 && r0 <= r1;
    if (touches) {
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                layer = std::max(layer, mTop[row * mColumns + column]);
        for (int row = r0; row <= r1; ++row)
            std::fill(mTop.begin() + row * mColumns + c0, mTop.begin() + row * mColumns + c1 + 1, layer + 1);
    }
    mLayerOf.push_back(layer);
    mLayers = std::max(mLayers, layer + 1);
    return layer;
}

void BoxLayers::sort() {
    // Counting sort: stable, so each layer keeps the order the boxes came in.
    mFirst.assign(mLayers + 1, 0);
    for (int layer : mLayerOf)
        ++mFirst[layer + 1];
    for (int layer = 0; layer < mLayers; ++layer)
        mFirst[layer + 1] += mFirst[layer];
    mOrder.resize(mLayerOf.size());
    // A copy, because placing the boxes advances these positions while first() still needs the
    // starts.
    mNext.assign(mFirst.begin(), mFirst.end() - 1);
    for (size_t box = 0; box < mLayerOf.size(); ++box)
        mOrder[mNext[mLayerOf[box]]++] = static_cast<int>(box);
    const int boxes = static_cast<int>(mLayerOf.size());
    // Below 576 boxes the minimum of 96 decides; 1200 boxes give parts of at least 200.
    const int part = std::max(kFewestBoxesInAPart, boxes / kParts);
    mStartsPart.assign(mLayers, 0);
    int inPart = 0;
    for (int layer = 0; layer < mLayers; ++layer) {
        // Tested before the layer is counted in, so a layer is never split and a part may run over
        // its size.
        if (inPart >= part) {
            mStartsPart[layer] = 1;
            inPart = 0;
        }
        inPart += mFirst[layer + 1] - mFirst[layer];
    }
}
