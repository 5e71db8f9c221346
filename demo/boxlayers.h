#ifndef BOXLAYERS_H
#define BOXLAYERS_H

#include "box.h"

#include <vector>

// Boxes drawn one after another, sorted into layers that may each be drawn in
// one go: every box goes one layer above the highest layer of the earlier boxes
// whose window footprints it may share a pixel with. Two boxes that may meet on
// a pixel thus keep their order, and the boxes of one layer never meet, so a
// layer may send all its faces and then all its outlines and every pixel still
// sees its fragments in the order of the boxes. The footprints are kept on a
// coarse grid of cells: sharing a cell counts as meeting.
// The layers are also cut into a few parts of the frame, each to be handed to
// the renderer as soon as it is sent (glFlush), so that the renderer's threads
// fill one part while the next is being sent. More parts mean a shorter wait
// at the end of the frame but more work for every part begun.
class BoxLayers {
public:
    static constexpr int kCell = 8;
    static constexpr int kParts = 6;
    static constexpr int kFewestBoxesInAPart = 96;

    // Forgets every box; footprints lie in a viewport of width x height pixels.
    void reset(int width, int height);
    // The next box, by the pixels it can touch; returns its layer. An empty
    // footprint meets nothing.
    int add(const Box::Rect& footprint);
    int layers() const { return mLayers; }

    // The boxes in drawing order, numbered from 0 as they were added: layer
    // after layer, and within a layer in the order added. Layer k is
    // order()[first(k)] up to order()[first(k + 1)] (not included).
    void sort();
    const std::vector<int>& order() const { return mOrder; }
    int first(int layer) const { return mFirst[layer]; }
    // Whether a new part of the frame begins with the layer (never the first).
    bool startsPart(int layer) const { return mStartsPart[layer] != 0; }

private:
    int mColumns = 0, mRows = 0;
    // For each cell, one more than the highest layer that touches it (0: none).
    std::vector<int> mTop;
    std::vector<int> mLayerOf;
    std::vector<int> mOrder;
    std::vector<int> mFirst;
    // Where the next box of each layer goes while sorting.
    std::vector<int> mNext;
    std::vector<char> mStartsPart;
    int mLayers = 0;
};

#endif
